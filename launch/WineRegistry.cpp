/*
 * Reads a string value from a Wine prefix's user.reg and turns the Windows path in it into a path
 * on this system. ReadWineInstallFolder runs the whole chain: load the file, check that the key
 * exists, find and decode the value, expand %NAME% references if its type asks for it, and map the
 * drive path through the prefix's dosdevices folder. The parsing functions work on views into the
 * loaded text, which must outlive them. Key, value and file names are compared without regard to
 * ASCII case, as Windows programs expect.
 */
#include "WineRegistry.h"

#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <system_error>
#include <vector>

#include "base/AsciiCase.h"
#include "base/TextBytes.h"

extern char** environ;

namespace {

// user.reg of a long-used prefix runs to a few megabytes; anything far
// beyond that is not a registry file.
constexpr std::uintmax_t kMaxRegistryFileBytes = 64u << 20;

// Returns -1 for anything but a hex digit, which is what ends the digit loop in DecodeWineString.
int HexDigit(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    c = AsciiLower(c);
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    return -1;
}

// Escapes produce UTF-16 code units; a surrogate pair may arrive in two
// escapes, so a high surrogate waits for its partner.
class Utf16Sink {
public:
    explicit Utf16Sink(std::string& out) : out_(out) {}
    void Unit(uint32_t u)
    {
        if (u >= 0xD800 && u <= 0xDBFF) {
            // A high surrogate already waiting did not get its partner and becomes U+FFFD before
            // this one takes its place.
            Flush();
            high_ = u;
            return;
        }
        if (u >= 0xDC00 && u <= 0xDFFF) {
            if (high_) {
                // Each half carries ten bits. For D83D and DE00 this is 0x10000 + (0x3D << 10) +
                // 0x200 = 0x1F600.
                AppendUtf8(out_, 0x10000 + ((high_ - 0xD800) << 10) + (u - 0xDC00));
                high_ = 0;
            } else {
                // A low surrogate with nothing waiting has no meaning by itself, so the
                // replacement character stands in for it.
                AppendUtf8(out_, 0xFFFD);
            }
            return;
        }
        Flush();
        AppendUtf8(out_, u);
    }
    // Copies the byte as it is, so multi-byte characters written unescaped in the file come
    // through unchanged.
    void Byte(char c)
    {
        Flush();
        out_ += c;
    }
    // Must also run at the end of a string, or a high surrogate in last place would vanish without
    // a trace.
    void Flush()
    {
        if (high_) {
            AppendUtf8(out_, 0xFFFD);
            high_ = 0;
        }
    }

private:
    std::string& out_;
    uint32_t high_ = 0;
};

// The views point into text and are valid only as long as it is. Text that ends in a newline
// yields one more, empty line, which the callers skip.
std::vector<std::string_view> Lines(std::string_view text)
{
    std::vector<std::string_view> lines;
    size_t start = 0;
    while (start <= text.size()) {
        size_t nl = text.find('\n', start);
        size_t end = nl == std::string_view::npos ? text.size() : nl;
        std::string_view line = text.substr(start, end - start);
        if (!line.empty() && line.back() == '\r')
            line.remove_suffix(1);
        lines.push_back(line);
        if (nl == std::string_view::npos)
            break;
        start = nl + 1;
    }
    return lines;
}

bool Exists(const std::filesystem::path& p);

}  // namespace

std::optional<std::filesystem::path> FindEntryIgnoringCase(const std::filesystem::path& dir, const std::string& name)
{
    // An exact match wins over entries that differ only in case. Among those, the first in
    // directory order is taken, and that order is not defined.
    if (Exists(dir / name))
        return dir / name;
    std::error_code ec;
    std::filesystem::directory_iterator it(dir, ec), end;
    for (; !ec && it != end; it.increment(ec)) {
        std::string entry = it->path().filename().string();
        if (EqualsIgnoringAsciiCase(entry, name))
            return it->path();
    }
    return std::nullopt;
}

namespace {

bool Exists(const std::filesystem::path& p)
{
    std::error_code ec;
    // Looks at the entry itself without following links: a drive link in dosdevices counts as
    // present even when its target is not there.
    return std::filesystem::exists(std::filesystem::symlink_status(p, ec));
}

}  // namespace

std::optional<std::string> ProcessEnvironment(const std::string& name)
{
    if (name.empty())
        return std::nullopt;
    if (const char* v = std::getenv(name.c_str()))
        return std::string(v);
    // Windows variable names ignore case, so a reference to Path still finds PATH here when no
    // variable has the exact spelling.
    for (char** e = environ; e && *e; ++e) {
        std::string_view entry(*e);
        size_t eq = entry.find('=');
        if (eq != std::string_view::npos && EqualsIgnoringAsciiCase(entry.substr(0, eq), name))
            return std::string(entry.substr(eq + 1));
    }
    return std::nullopt;
}

// Decodes from start, the position after the opening character, up to the first unescaped closing
// character, and sets *end to the position after that. With "ab"=1 and start 1 the result is ab
// and *end is 4. If the text runs out first, there is no result and *end is left alone.
std::optional<std::string> DecodeWineString(std::string_view text, size_t start, char closing, size_t* end)
{
    std::string out;
    Utf16Sink sink(out);
    size_t i = start;
    const size_t n = text.size();
    while (i < n) {
        char c = text[i];
        if (c == closing) {
            sink.Flush();
            if (end)
                *end = i + 1;
            return out;
        }
        if (c != '\\') {
            sink.Byte(c);
            ++i;
            continue;
        }
        // A backslash at the very end escapes nothing, and the closing character is missing too,
        // so this ends without a result.
        if (++i >= n)
            break;
        c = text[i];
        if (c == 'x') {
            uint32_t v = 0;
            int digits = 0;
            ++i;
            // Takes four digits at most, so \x00e9a is U+00E9 followed by a plain a. Shorter
            // escapes end at the first character that is not a hex digit.
            while (digits < 4 && i < n && HexDigit(text[i]) >= 0) {
                v = v * 16 + static_cast<uint32_t>(HexDigit(text[i]));
                ++i;
                ++digits;
            }
            if (digits == 0)
                sink.Byte('x');
            else
                sink.Unit(v);
            continue;
        }
        if (c >= '0' && c <= '7') {
            uint32_t v = 0;
            int digits = 0;
            // i still stands on the first digit here. \101 gives 1, then 8, then 65, the letter A.
            while (digits < 3 && i < n && text[i] >= '0' && text[i] <= '7') {
                v = v * 8 + static_cast<uint32_t>(text[i] - '0');
                ++i;
                ++digits;
            }
            sink.Unit(v);
            continue;
        }
        switch (c) {
        case 'a': sink.Unit('\a'); break;
        case 'b': sink.Unit('\b'); break;
        case 'e': sink.Unit(0x1B); break;
        case 'f': sink.Unit('\f'); break;
        case 'n': sink.Unit('\n'); break;
        case 'r': sink.Unit('\r'); break;
        case 't': sink.Unit('\t'); break;
        case 'v': sink.Unit('\v'); break;
        default: sink.Byte(c); break;  // \\, \", \[, \] and anything else: the character itself
        }
        ++i;
    }
    return std::nullopt;
}

// Walks the lines while remembering whether the current section is the wanted key. The first value
// of that name decides: if it is not a string or its text is not closed, the search ends without a
// result.
std::optional<WineRegistryString> FindWineRegistryString(std::string_view fileText, std::string_view keyPath,
                                                         std::string_view valueName)
{
    bool inKey = false;
    for (std::string_view line : Lines(fileText)) {
        if (line.empty())
            continue;
        if (line[0] == '[') {
            size_t end = 0;
            auto name = DecodeWineString(line, 1, ']', &end);
            // Decoding turns the doubled backslashes of a section name into single ones, so
            // keyPath is given with single ones. A header without its closing bracket leaves inKey
            // false, and its values are passed over.
            inKey = name && EqualsIgnoringAsciiCase(*name, keyPath);
            continue;
        }
        if (!inKey)
            continue;
        std::string name;
        size_t pos = 0;
        // The key's default value has no name in the file, so name stays empty and matches only an
        // empty valueName.
        if (line[0] == '@') {
            pos = 1;
        } else if (line[0] == '"') {
            auto decoded = DecodeWineString(line, 1, '"', &pos);
            if (!decoded)
                continue;
            name = std::move(*decoded);
        } else {
            continue;  // comments, #time= lines, continuation lines of hex data
        }
        if (!EqualsIgnoringAsciiCase(name, valueName))
            continue;
        if (pos >= line.size() || line[pos] != '=')
            continue;
        std::string_view data = line.substr(pos + 1);
        WineRegistryString result;
        // Counts the type prefix and the opening quote, so that decoding starts at the first
        // character of the text.
        size_t skip;
        if (data.starts_with("\"")) {
            skip = 1;
        } else if (data.starts_with("str:\"")) {
            skip = 5;
        } else if (data.starts_with("str(2):\"")) {
            skip = 8;
            result.expandable = true;
        } else {
            return std::nullopt;  // a value of another type: not a string
        }
        auto text = DecodeWineString(data, skip, '"', nullptr);
        if (!text)
            return std::nullopt;
        result.text = std::move(*text);
        return result;
    }
    return std::nullopt;
}

bool HasWineRegistryKey(std::string_view fileText, std::string_view keyPath)
{
    for (std::string_view line : Lines(fileText)) {
        if (line.empty() || line[0] != '[')
            continue;
        size_t end = 0;
        auto name = DecodeWineString(line, 1, ']', &end);
        if (!name)
            continue;
        if (EqualsIgnoringAsciiCase(*name, keyPath))
            return true;
        // A key also exists when only a subkey of it is listed. For Software\A the section
        // Software\A\B counts, but Software\AB does not, because the character after the prefix
        // must be a backslash.
        if (name->size() > keyPath.size() && (*name)[keyPath.size()] == '\\' &&
            EqualsIgnoringAsciiCase(std::string_view(*name).substr(0, keyPath.size()), keyPath))
            return true;
    }
    return false;
}

// Replaces references the lookup knows and leaves the others as written. Inserted values are not
// scanned again, so a percent sign in them starts nothing.
std::string ExpandEnvironmentReferences(std::string_view text, const EnvironmentLookup& lookup)
{
    std::string out;
    size_t i = 0;
    while (i < text.size()) {
        size_t open = text.find('%', i);
        if (open == std::string_view::npos) {
            out += text.substr(i);
            break;
        }
        out += text.substr(i, open - i);
        size_t close = text.find('%', open + 1);
        if (close == std::string_view::npos) {
            out += text.substr(open);
            break;
        }
        std::string name(text.substr(open + 1, close - open - 1));
        std::optional<std::string> value;
        if (!name.empty() && lookup)
            value = lookup(name);
        if (value) {
            out += *value;
            i = close + 1;
        } else {
            // The closing percent sign may open the next reference.
            out += '%';
            out += name;
            // With only HOME known, as /h, 50%x%HOME% keeps %x and resumes at the second percent
            // sign, giving 50%x/h.
            i = close;
        }
    }
    return out;
}

// An empty variable counts as unset. The result is empty when neither variable helps, and
// ReadWineInstallFolder then reports nothing recorded.
std::string WinePrefixFolder(const EnvironmentLookup& lookup)
{
    if (!lookup)
        return {};
    if (auto p = lookup("WINEPREFIX"); p && !p->empty())
        return *p;
    if (auto home = lookup("HOME"); home && !home->empty())
        return (std::filesystem::path(*home) / ".wine").string();
    return {};
}

std::optional<std::filesystem::path> MapWindowsPathToPrefix(const std::filesystem::path& prefix,
                                                            std::string_view windowsPath)
{
    std::string_view p = windowsPath;
    // Both prefixes are four characters long and stand before an ordinary drive path.
    if (p.starts_with("\\\\?\\") || p.starts_with("\\??\\"))
        p.remove_prefix(4);
    if (p.size() < 2 || p[1] != ':')
        return std::nullopt;
    char letter = AsciiLower(p[0]);
    if (letter < 'a' || letter > 'z')
        return std::nullopt;
    if (p.size() > 2 && p[2] != '\\' && p[2] != '/')
        return std::nullopt;  // "C:Games" is relative to the drive's current folder
    std::filesystem::path dosdevices = prefix / "dosdevices";
    std::filesystem::path base = dosdevices / (std::string(1, letter) + ":");
    if (!Exists(base)) {
        // The lower-case drive name is tried first; on a file system that respects case, the link
        // may have been made in upper case.
        base = dosdevices / (std::string(1, static_cast<char>(letter - 'a' + 'A')) + ":");
        if (!Exists(base))
            return std::nullopt;
    }

    std::vector<std::string> parts;
    size_t i = 2;
    while (i < p.size()) {
        while (i < p.size() && (p[i] == '\\' || p[i] == '/'))
            ++i;
        size_t start = i;
        while (i < p.size() && p[i] != '\\' && p[i] != '/')
            ++i;
        std::string part(p.substr(start, i - start));
        if (part.empty() || part == ".")
            continue;
        if (part == "..") {
            if (!parts.empty())
                parts.pop_back();  // as in Windows, the root's parent is the root
            continue;
        }
        parts.push_back(std::move(part));
    }

    std::filesystem::path result = base;
    // Cleared at the first name that has no match; the remaining names are then appended as
    // written. The result can thus name a folder that does not exist, and the caller has to check.
    bool resolving = true;
    for (const auto& part : parts) {
        std::filesystem::path exact = result / part;
        if (resolving && !Exists(exact)) {
            if (auto match = FindEntryIgnoringCase(result, part)) {
                result = *match;
                continue;
            }
            resolving = false;  // nothing below a missing folder can be found either
        }
        result = exact;
    }
    return result;
}

// Keeps two failures apart: recorded stays false when the file or the key cannot be found, while a
// key whose value cannot be used gives recorded true with an empty folder.
WineInstallFolder ReadWineInstallFolder(const std::filesystem::path& prefix, std::string_view keyPath,
                                        std::string_view valueName, const EnvironmentLookup& lookup)
{
    WineInstallFolder out;
    if (prefix.empty())
        return out;
    std::filesystem::path file = prefix / "user.reg";
    std::error_code ec;
    if (!std::filesystem::is_regular_file(file, ec))
        return out;
    // Checked before the buffer is allocated, since the whole file is read into memory.
    auto size = std::filesystem::file_size(file, ec);
    if (ec || size > kMaxRegistryFileBytes)
        return out;
    std::ifstream in(file, std::ios::binary);
    if (!in)
        return out;
    std::string text(static_cast<size_t>(size), '\0');
    in.read(text.data(), static_cast<std::streamsize>(text.size()));
    // Keeps just the bytes really read, in case the file shrank after its size was taken or the
    // read failed.
    text.resize(static_cast<size_t>(in.gcount()));

    if (!HasWineRegistryKey(text, keyPath))
        return out;
    out.recorded = true;
    // A key without the value (or with a value that is not text) reads as
    // an empty folder, as the registry query does on Windows.
    auto value = FindWineRegistryString(text, keyPath, valueName);
    if (!value)
        return out;
    std::string path = value->text;
    if (size_t nul = path.find('\0'); nul != std::string::npos)
        path.resize(nul);  // a string value ends at its first NUL for every reader
    if (value->expandable)
        path = ExpandEnvironmentReferences(path, lookup);
    // A path without a drive letter, or on a drive the prefix does not have, leaves the folder
    // empty.
    if (auto mapped = MapWindowsPathToPrefix(prefix, path))
        out.folder = mapped->string();
    return out;
}

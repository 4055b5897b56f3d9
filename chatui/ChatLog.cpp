#include "chatui/ChatLog.h"

#include <sys/stat.h>

#include "base/CivilTime.h"
#include "chat/NameCase.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <filesystem>

namespace {

constexpr std::string_view kLineStart = "\r\n[";

// Big enough that a flood between two idle passes costs few writes.
constexpr size_t kStreamBuffer = 64 * 1024;

// Beyond this many failed paths between two flushes, further ones are
// simply tried again.
constexpr size_t kMaxFailedPaths = 64;

// Writes `text` with every "\r\n[" turned into "\n[" + date, without
// building the result first.
bool WriteLogText(std::FILE* f, std::string_view text, std::string_view date)
{
    size_t from = 0;
    for (size_t at = text.find(kLineStart); at != std::string_view::npos; at = text.find(kLineStart, from)) {
        if (std::fwrite(text.data() + from, 1, at - from, f) != at - from || std::fwrite("\n[", 1, 2, f) != 2 ||
            std::fwrite(date.data(), 1, date.size(), f) != date.size())
            return false;
        from = at + kLineStart.size();
    }
    return std::fwrite(text.data() + from, 1, text.size() - from, f) == text.size() - from;
}

// Whether `path` still leads to the open file. Where the C runtime has no
// file identities (st_ino is always 0), an open file cannot be removed or
// replaced either, so equal zeros are right.
bool PathLeadsToStream(const std::string& path, std::FILE* f)
{
    struct stat open{}, named{};
    if (::fstat(fileno(f), &open) != 0 || ::stat(path.c_str(), &named) != 0)
        return false;
    return open.st_dev == named.st_dev && open.st_ino == named.st_ino;
}

}  // namespace

std::string ChatLogDate(std::time_t when)
{
    const std::optional<std::tm> local = LocalTime(when);
    return local ? FormatCivilTime("%d/%m/%Y ", *local) : std::string();
}

std::string ChatLogText(std::string_view text, std::string_view date)
{
    std::string out;
    out.reserve(text.size() + date.size());
    size_t from = 0;
    for (size_t at = text.find(kLineStart); at != std::string_view::npos;
         at = text.find(kLineStart, from)) {
        out.append(text.substr(from, at - from));
        out += "\n[";
        out.append(date);
        from = at + kLineStart.size();
    }
    out.append(text.substr(from));
    return out;
}

namespace {

// Windows opens these as devices whatever their case and extension
// ("nul.txt", "Com1.log.txt"): a log of that name would go to the device.
bool IsDeviceName(std::string_view stem)
{
    std::string base(stem.substr(0, stem.find('.')));
    while (!base.empty() && base.back() == ' ')
        base.pop_back();
    for (char& c : base)
        if (c >= 'a' && c <= 'z')
            c = static_cast<char>(c - 'a' + 'A');
    if (base == "CON" || base == "PRN" || base == "AUX" || base == "NUL")
        return true;
    return base.size() == 4 && (base.compare(0, 3, "COM") == 0 || base.compare(0, 3, "LPT") == 0) &&
           base[3] >= '1' && base[3] <= '9';
}

// FNV-1a: the same on every system, so that a log keeps its name when the
// logs move between them.
std::uint64_t NameHash(std::string_view bytes)
{
    std::uint64_t h = 14695981039346656037ull;
    for (unsigned char c : bytes) {
        h ^= c;
        h *= 1099511628211ull;
    }
    return h;
}

}  // namespace

std::string ChatLogFileName(std::string_view name)
{
    static constexpr std::string_view kUnusable("\\/:*?\"<>|\0", 10);
    std::string safe(name);
    for (char& c : safe) {
        if (kUnusable.find(c) != std::string_view::npos)
            c = '_';
    }
    // "" "." and ".." are not file names of their own; a name made only of
    // underscores is what a replacement produces anyway.
    if (safe.empty() || safe == "." || safe == "..")
        safe = std::string(safe.size() + (safe.empty() ? 1 : 0), '_');
    // A device name gets an underscore after its first part: "CON_",
    // "nul_.txt". Both systems do it, so that logs move between them.
    if (IsDeviceName(safe))
        safe.insert(std::min(safe.find('.'), safe.size()), "_");
    if (safe.size() + 4 > kMaxChatLogFileName) {
        // Cut at a whole UTF-8 character, with the whole name's hash after,
        // so that long names that begin alike keep files of their own.
        static constexpr size_t kHashLength = 17;  // "~" and 16 hex digits
        size_t keep = kMaxChatLogFileName - 4 - kHashLength;
        while (keep > 0 && (static_cast<unsigned char>(safe[keep]) & 0xC0) == 0x80)
            --keep;
        static constexpr char kHex[] = "0123456789abcdef";
        const std::uint64_t h = NameHash(name);
        std::string hash = "~";
        for (int shift = 60; shift >= 0; shift -= 4)
            hash += kHex[(h >> shift) & 0xF];
        safe = safe.substr(0, keep) + hash;
    }
    return safe + ".txt";
}

// --- ChatLogFiles ---

ChatLogFiles::ChatLogFiles(std::string folder, size_t maxOpen)
    : folder_(std::move(folder)), maxOpen_(maxOpen > 0 ? maxOpen : 1)
{
}

ChatLogFiles::~ChatLogFiles()
{
    CloseAll();
}

const std::string& ChatLogFiles::DateOf(std::time_t when)
{
    // One conversion a second at most: the date changes far more rarely.
    if (when != dateFor_) {
        date_ = ChatLogDate(when);
        dateFor_ = when;
    }
    return date_;
}

std::string ChatLogFiles::PathFor(std::string_view name) const
{
    // Channel names and nicks are the same whatever their case, and a page
    // takes the server's spelling once the server has said it: one
    // conversation keeps one file, the one it already has.
    const std::string file = ChatLogFileName(name);
    const std::string path = folder_ + "/" + file;
    for (const File& f : files_)
        if (f.path.size() == path.size() && SameName(f.path.substr(folder_.size() + 1), file, CaseMapping::Rfc1459))
            return f.path;
    for (const std::string& failed : failed_)
        if (failed == path)
            return path;
    std::error_code ec;
    if (std::filesystem::exists(path, ec))
        return path;
    for (std::filesystem::directory_iterator it(folder_, ec), end; !ec && it != end; it.increment(ec)) {
        const std::string existing = it->path().filename().string();
        if (SameName(existing, file, CaseMapping::Rfc1459))
            return folder_ + "/" + existing;
    }
    return path;
}

ChatLogFiles::File* ChatLogFiles::Find(std::string_view name)
{
    if (name != lastName_ || lastPath_.empty()) {
        lastName_.assign(name);
        lastPath_ = PathFor(name);
    }
    // Keyed by path: names that differ only in replaced characters share
    // one file and so one buffer, which keeps their pieces in order.
    for (File& f : files_)
        if (f.path == lastPath_)
            return &f;
    for (const std::string& path : failed_)
        if (path == lastPath_)
            return nullptr;
    return Open(lastPath_);
}

ChatLogFiles::File* ChatLogFiles::Open(const std::string& path)
{
    std::error_code ec;
    std::filesystem::create_directory(folder_, ec);
    // Binary append: the bytes written are the log's bytes; O_APPEND lets
    // other writers of the same file add to it between our writes.
    std::FILE* stream = std::fopen(path.c_str(), "ab");
    if (!stream) {
        Failed(path, errno);
        if (failed_.size() < kMaxFailedPaths)
            failed_.push_back(path);
        return nullptr;
    }
    std::setvbuf(stream, nullptr, _IOFBF, kStreamBuffer);
    if (files_.size() >= maxOpen_) {
        size_t oldest = 0;
        for (size_t i = 1; i < files_.size(); ++i)
            if (files_[i].lastUse < files_[oldest].lastUse)
                oldest = i;
        Close(oldest);
    }
    files_.push_back(File{path, stream, 0, false});
    return &files_.back();
}

void ChatLogFiles::Close(size_t index)
{
    std::fclose(files_[index].stream);
    files_.erase(files_.begin() + static_cast<std::ptrdiff_t>(index));
}

void ChatLogFiles::Failed(const std::string& path, int error)
{
    if (onFailure_)
        onFailure_(path, std::strerror(error ? error : EIO));
}

void ChatLogFiles::Append(std::string_view name, std::string_view text, std::time_t when)
{
    File* f = Find(name);
    if (!f)
        return;
    // The first piece since a Flush checks that the path still leads to the
    // open file: one removed or replaced since (the folder too) would take
    // the pieces to a file no one can read. WriteOut, which runs once a
    // line in a busy channel, leaves that to its once-a-second Flush.
    if (f->lookAgain) {
        f->lookAgain = false;
        if (!PathLeadsToStream(f->path, f->stream)) {
            const std::string path = f->path;
            Close(static_cast<size_t>(f - files_.data()));
            if (!(f = Open(path)))
                return;
        }
    }
    f->lastUse = ++uses_;
    f->written = true;
    errno = 0;
    if (!WriteLogText(f->stream, text, DateOf(when)) || std::ferror(f->stream)) {
        // A file that failed is opened afresh by the next piece.
        Failed(f->path, errno);
        Close(static_cast<size_t>(f - files_.data()));
    }
}

void ChatLogFiles::Flush()
{
    failed_.clear();
    for (size_t i = 0; i < files_.size();) {
        File& f = files_[i];
        errno = 0;
        const bool failed = f.written && (std::fflush(f.stream) != 0 || std::ferror(f.stream));
        f.written = false;
        if (failed)
            Failed(f.path, errno);
        if (failed || !PathLeadsToStream(f.path, f.stream)) {
            Close(i);
        } else {
            f.lookAgain = true;
            ++i;
        }
    }
}

void ChatLogFiles::WriteOut(double now)
{
    if (now - pathsCheckedAt_ >= 1.0 || now < pathsCheckedAt_) {
        pathsCheckedAt_ = now;
        Flush();
        return;
    }
    for (size_t i = 0; i < files_.size();) {
        File& f = files_[i];
        errno = 0;
        const bool failed = f.written && (std::fflush(f.stream) != 0 || std::ferror(f.stream));
        f.written = false;
        if (failed) {
            Failed(f.path, errno);
            Close(i);
        } else {
            ++i;
        }
    }
}

void ChatLogFiles::CloseAll()
{
    while (!files_.empty())
        Close(files_.size() - 1);
}

// --- one piece at a time ---

void LogChatTextAt(const std::string& folder, const std::string& name, const std::string& text,
                   std::time_t when)
{
    ChatLogFiles files(folder, 1);
    files.Append(name, text, when);
}

void LogChatText(const std::string& name, const std::string& text)
{
    LogChatTextAt(kChatLogFolder, name, text, std::time(nullptr));
}

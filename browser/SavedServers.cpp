/*
 * Holds favourites and recent joins in memory and turns them into text and back. Encoding writes a
 * header line, the favourites in their order, then the joins newest first, with each field escaped
 * so that spaces can separate the words. Decoding undoes this, drops lines it cannot parse, and
 * rebuilds the joins through NoteJoin, so a loaded list obeys the same rules as a live one. The
 * file functions only add reading, writing and a size limit.
 */
#include "SavedServers.h"

#include <algorithm>
#include <set>

#include "base/TextLines.h"
#include "base/WholeFile.h"

namespace {

constexpr std::string_view kHeader = "quenlo_servers 1";

// '%' is not plain because it starts an escape; space is not because it ends a word.
bool Plain(unsigned char c)
{
    return c > 0x20 && c < 0x7F && c != '%';
}

void AppendField(std::string& out, std::string_view bytes)
{
    static const char* hex = "0123456789ABCDEF";
    for (char ch : bytes) {
        // Unsigned, because a negative char would index outside the hex digits: byte 0xE9 gives 14
        // and 9, written %E9.
        const auto c = static_cast<unsigned char>(ch);
        if (Plain(c)) {
            out += ch;
        } else {
            out += '%';
            out += hex[c >> 4];
            out += hex[c & 15];
        }
    }
}

int HexValue(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    return -1;
}

std::optional<std::string> ReadField(std::string_view text)
{
    std::string out;
    for (size_t i = 0; i < text.size(); ++i) {
        const auto c = static_cast<unsigned char>(text[i]);
        if (c != '%') {
            // The writer escapes such bytes, so a raw one makes the whole field unreadable.
            if (!Plain(c))
                return std::nullopt;
            out += text[i];
            continue;
        }
        // Both digits must be there: "%4" is refused, while "%2F" gives 2 * 16 + 15 = 47, a '/'.
        if (i + 2 >= text.size())
            return std::nullopt;
        const int hi = HexValue(text[i + 1]), lo = HexValue(text[i + 2]);
        if (hi < 0 || lo < 0)
            return std::nullopt;
        out += static_cast<char>(hi * 16 + lo);
        i += 2;
    }
    return out;
}

std::vector<std::string_view> Words(std::string_view line)
{
    std::vector<std::string_view> words;
    size_t start = 0;
    // Running up to and including the size keeps empty words: "a " gives "a" and "", so an empty
    // name still counts as a field. An empty line gives one empty word, so the first word can be
    // read without a check.
    while (start <= line.size()) {
        const size_t end = std::min(line.find(' ', start), line.size());
        words.push_back(line.substr(start, end - start));
        start = end + 1;
    }
    return words;
}

std::optional<int64_t> ReadTime(std::string_view text)
{
    // Eighteen digits always fit in int64_t, so the sum below cannot overflow.
    if (text.empty() || text.size() > 18)
        return std::nullopt;
    int64_t n = 0;
    for (char c : text) {
        if (c < '0' || c > '9')
            return std::nullopt;
        n = n * 10 + (c - '0');
    }
    return n;
}

}  // namespace

bool SavedServers::IsFavourite(std::string_view address, std::string_view port) const
{
    return std::any_of(favourites_.begin(), favourites_.end(),
                       [&](const SavedServer& s) { return s.address == address && s.port == port; });
}

bool SavedServers::SetFavourite(const SavedServer& server, bool on)
{
    const auto it = std::find(favourites_.begin(), favourites_.end(), server);
    // Nothing to do when the server is already in the wanted state; past this, switching off has a
    // valid iterator to erase.
    if (on == (it != favourites_.end()))
        return false;
    if (on) {
        if (favourites_.size() >= kMaxFavourites)
            return false;
        favourites_.push_back(server);
    } else {
        favourites_.erase(it);
    }
    return true;
}

void SavedServers::NoteJoin(const SavedServer& server, std::string name, int64_t when)
{
    // Matches address and port only, so a rejoin replaces the entry even if the name or time
    // differs.
    std::erase_if(recent_, [&](const RecentServer& r) { return r.server == server; });
    // Negative times become 0, since ReadTime takes digits only and a minus sign would lose the
    // line.
    recent_.insert(recent_.begin(), RecentServer{server, std::max<int64_t>(0, when), std::move(name)});
    if (recent_.size() > kMaxRecent)
        recent_.resize(kMaxRecent);
}

std::string EncodeSavedServers(const SavedServers& saved)
{
    std::string out(kHeader);
    out += '\n';
    for (const SavedServer& s : saved.Favourites()) {
        out += "favourite ";
        AppendField(out, s.address);
        out += ' ';
        AppendField(out, s.port);
        out += '\n';
    }
    for (const RecentServer& r : saved.Recent()) {
        out += "joined ";
        AppendField(out, r.server.address);
        out += ' ';
        AppendField(out, r.server.port);
        out += ' ';
        out += std::to_string(r.joinedAt);
        out += ' ';
        AppendField(out, r.name);
        out += '\n';
    }
    return out;
}

std::optional<SavedServers> DecodeSavedServers(std::string_view bytes)
{
    std::vector<std::string_view> lines;
    ForEachTextLine(bytes, [&](std::string_view line) { lines.push_back(line); });
    if (lines.empty() || lines.front() != kHeader)
        return std::nullopt;
    SavedServers saved;
    std::set<std::pair<std::string, std::string>> favourites;
    std::vector<RecentServer> recent;
    for (size_t i = 1; i < lines.size(); ++i) {
        const std::vector<std::string_view> w = Words(lines[i]);
        if (w[0] == "favourite" && w.size() == 3) {
            auto address = ReadField(w[1]), port = ReadField(w[2]);
            // The limit is tested before the insertion, and the set takes copies before the
            // strings are moved. A repeated favourite keeps its first place.
            if (address && port && !address->empty() && favourites.size() < SavedServers::kMaxFavourites &&
                favourites.emplace(*address, *port).second)
                saved.favourites_.push_back({std::move(*address), std::move(*port)});
        } else if (w[0] == "joined" && w.size() == 5 && recent.size() < SavedServers::kMaxRecent) {
            auto address = ReadField(w[1]), port = ReadField(w[2]), name = ReadField(w[4]);
            const auto when = ReadTime(w[3]);
            if (address && port && name && when && !address->empty())
                recent.push_back({{std::move(*address), std::move(*port)}, *when, std::move(*name)});
        }
    }
    // Oldest first, so that the newest ends at the front; a server joined
    // twice keeps its newest join.
    for (auto it = recent.rbegin(); it != recent.rend(); ++it)
        saved.NoteJoin(it->server, std::move(it->name), it->joinedAt);
    return saved;
}

std::optional<SavedServers> ReadSavedServersFile(const std::string& path)
{
    // Asks for one byte over the limit, so that a file cut at that length is still refused as too
    // large, not decoded as a partial list.
    const std::optional<std::string> bytes = ReadWholeFile(path, kMaxSavedServersFile + 1);
    if (!bytes || bytes->size() > kMaxSavedServersFile)
        return std::nullopt;
    return DecodeSavedServers(*bytes);
}

bool WriteSavedServersFile(const std::string& path, const SavedServers& saved)
{
    return static_cast<bool>(WriteWholeFile(path, EncodeSavedServers(saved)));
}

/*
 * Turns values into the exact bytes of the list messages and status replies, and converts IPv4
 * addresses to and from text. The appenders add to the end of the caller's string, so several
 * messages can share one buffer. Backslashes separate keys and values in a status reply, and a NUL
 * ends each list message.
 */
#include "DevnetWire.h"

#include <charconv>

namespace devnet {

namespace {

void AppendInt(std::string& out, long long v)
{
    // The longest long long takes 20 characters with its sign, so the conversion cannot run out of
    // room.
    char buf[24];
    auto r = std::to_chars(buf, buf + sizeof buf, v);
    out.append(buf, r.ptr);
}

void AppendKey(std::string& out, std::string_view key)
{
    // The first backslash ends the value before, the second separates the key from its own value.
    out += '\\';
    out += key;
    out += '\\';
}

void AppendPlayer(std::string& out, size_t i, const PlayerStatus& p)
{
    std::string index = std::to_string(i);
    // No leading backslash, because the text before already ends in one. Player 0 may read
    // player_0\Kat\frags_0\5\deaths_0\2\ping_0\40\team_0\1\.
    out += "player_";
    out += index;
    out += '\\';
    out += p.name;
    AppendKey(out, "frags_" + index);
    AppendInt(out, p.frags);
    AppendKey(out, "deaths_" + index);
    AppendInt(out, p.deaths);
    AppendKey(out, "ping_" + index);
    AppendInt(out, p.ping);
    AppendKey(out, "team_" + index);
    AppendInt(out, p.team);
    out += '\\';
}

}  // namespace

size_t AppendStatusReply(std::string& out, const ReplyFields& f)
{
    // The size limit applies to this reply alone, not to what `out` held before.
    const size_t start = out.size();
    out += kReplyHead;
    out += f.version;
    AppendKey(out, "hostname");
    out += f.hostName;
    AppendKey(out, "hostport");
    out += f.hostPort;
    AppendKey(out, "mapname");
    out += f.map;
    AppendKey(out, "gametype");
    out += f.gameType;
    AppendKey(out, "numplayers");
    AppendInt(out, f.numPlayers);
    AppendKey(out, "maxplayers");
    AppendInt(out, f.maxPlayers);
    AppendKey(out, "gamemode");
    out += f.gameMode;
    AppendKey(out, "timelimit");
    AppendInt(out, f.timeLimit);
    AppendKey(out, "fraglimit");
    AppendInt(out, f.fragLimit);
    AppendKey(out, "teamfraglimit");
    AppendInt(out, f.teamFragLimit);
    AppendKey(out, "firstbasecomplete");
    AppendInt(out, f.firstBaseComplete);
    out += '\\';
    size_t blocks = 0;
    std::string block;
    for (const auto& p : f.players) {
        block.clear();
        AppendPlayer(block, blocks, p);
        // Stops at the first block that does not fit, so the indices stay consecutive from 0. Room
        // for the tail is always counted in.
        if (out.size() - start + block.size() + kReplyTail.size() > kMaxReplyBytes)
            break;
        out += block;
        ++blocks;
    }
    out += kReplyTail;
    return blocks;
}

void AppendListedMessage(std::string& out, int32_t id, std::string_view address, std::string_view port)
{
    out += '0';
    AppendInt(out, id);
    out += '\xAC';
    out += address;
    out += '\xAC';
    out += port;
    // Appended as a character; as a string literal it would add nothing.
    out += '\0';
}

void AppendChangedMessage(std::string& out, int32_t id)
{
    out += '1';
    AppendInt(out, id);
    out += '\0';
}

void AppendRemovedMessage(std::string& out, int32_t id)
{
    out += '2';
    AppendInt(out, id);
    out += '\0';
}

std::string AddressText(uint32_t a)
{
    std::string s;
    // Highest byte first: 0x7F000001 becomes 127.0.0.1.
    for (int shift = 24; shift >= 0; shift -= 8) {
        AppendInt(s, (a >> shift) & 0xFF);
        if (shift)
            s += '.';
    }
    return s;
}

std::optional<uint32_t> ParseAddress(std::string_view text)
{
    uint32_t result = 0;
    size_t pos = 0;
    for (int part = 0; part < 4; ++part) {
        if (part > 0) {
            if (pos >= text.size() || text[pos] != '.')
                return std::nullopt;
            ++pos;
        }
        size_t start = pos;
        unsigned v = 0;
        // Three digits at most, so `v` cannot overflow. A fourth digit stays unread and fails the
        // check for a dot or the end.
        while (pos < text.size() && text[pos] >= '0' && text[pos] <= '9' && pos - start < 3) {
            v = v * 10 + unsigned(text[pos] - '0');
            ++pos;
        }
        // Refuses an empty part, a value above 255 and leading zeros: "0" passes, "01" does not.
        if (pos == start || v > 255 || (pos - start > 1 && text[start] == '0'))
            return std::nullopt;
        result = (result << 8) | v;
    }
    if (pos != text.size())
        return std::nullopt;
    return result;
}

std::optional<uint32_t> NextServerAddress(uint32_t a)
{
    if (a >= 0x7FFFFFFEu)
        return std::nullopt;
    uint32_t next = a + 1;
    while ((next & 0xFF) == 0 || (next & 0xFF) == 0xFF)
        ++next;
    if (!IsLoopback(next))
        return std::nullopt;
    return next;
}

}  // namespace devnet

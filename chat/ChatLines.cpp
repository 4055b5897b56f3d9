#include "chat/ChatLines.h"

#include <algorithm>
#include <string_view>

#include "base/TextBytes.h"

namespace {

// Every value put into a line loses its CR and LF bytes (they become
// spaces): most servers end a line at a lone LF too, so a channel name from
// a LIST reply, a PING token or a pasted text could otherwise add commands
// of its own.
std::string OneLine(std::string_view value)
{
    std::string out(value);
    std::replace(out.begin(), out.end(), '\r', ' ');
    std::replace(out.begin(), out.end(), '\n', ' ');
    return out;
}

// Below this much room per line a target is unreasonably long; its lines are
// left long rather than cut into a flood of tiny ones.
constexpr std::size_t kMinTextPerLine = 64;

constexpr std::string_view kActionStart = "\x01" "ACTION ";
constexpr std::string_view kActionEnd = "\x01";

std::string MessageHead(const std::string& target) { return "PRIVMSG " + OneLine(target) + " :"; }

// Where a part of at most room bytes ends: after the last space that fits,
// else before a UTF-8 character (when the text is UTF-8), else at room.
std::size_t PartEnd(std::string_view rest, std::size_t room, bool utf8)
{
    if (rest.size() <= room)
        return rest.size();
    const std::size_t space = rest.substr(0, room).rfind(' ');
    if (space != std::string_view::npos && space > 0)
        return space + 1;
    std::size_t cut = room;
    if (utf8) {
        // Never start the next part with a continuation byte.
        std::size_t back = cut;
        while (back > 0 && (static_cast<unsigned char>(rest[back]) & 0xC0) == 0x80)
            --back;
        if (back > 0)
            cut = back;
    }
    return cut;
}

std::vector<std::string> MessageTexts(const std::string& target, const std::string& text, std::string_view prefix,
                                      std::string_view before, std::string_view after)
{
    const std::size_t overhead = MessageHead(target).size() + before.size() + prefix.size() + after.size();
    const std::size_t room = std::max(kMinTextPerLine, overhead < kMaxMessageLineLength
                                                           ? kMaxMessageLineLength - overhead
                                                           : std::size_t{0});
    std::vector<std::string> parts;
    const std::string flat = OneLine(text);
    const bool utf8 = IsValidUtf8(flat);
    std::string_view rest = flat;
    do {
        const std::size_t cut = PartEnd(rest, room, utf8);
        parts.push_back(std::string(prefix) + std::string(rest.substr(0, cut)));
        rest.remove_prefix(cut);
    } while (!rest.empty());
    return parts;
}

}  // namespace

std::string RegistrationLines(const std::string& nickname)
{
    const std::string nick = OneLine(nickname);
    return "NICK " + nick + "\r\nUSER " + nick + " 0 * :Quenlo Server Browser\r\n";
}

std::string PongLine(const std::string& token) { return "PONG :" + OneLine(token) + "\r\n"; }
std::string JoinLine(const std::string& channel) { return "JOIN " + OneLine(channel) + "\r\n"; }
std::vector<std::string> JoinListLines(const std::vector<std::string>& channels)
{
    constexpr std::string_view head = "JOIN ";
    constexpr std::string_view end = "\r\n";
    std::vector<std::string> lines;
    std::string list;
    auto finish = [&] {
        if (!list.empty())
            lines.push_back(std::string(head) + list + std::string(end));
        list.clear();
    };
    for (const std::string& name : channels) {
        if (name.empty() || name.find_first_of(std::string_view(" ,\r\n\0", 5)) != std::string::npos)
            continue;
        const std::size_t grown = head.size() + list.size() + (list.empty() ? 0 : 1) + name.size() + end.size();
        if (!list.empty() && grown > kMaxJoinLineLength)
            finish();
        if (!list.empty())
            list += ',';
        list += name;
    }
    finish();
    return lines;
}

std::string PartLine(const std::string& channel) { return "PART " + OneLine(channel) + "\r\n"; }
std::string ListLine() { return "LIST\r\n"; }
std::string NickLine(const std::string& nickname) { return "NICK " + OneLine(nickname) + "\r\n"; }
std::string RawLine(const std::string& text) { return OneLine(text) + "\r\n"; }
std::string NoticeLine(const std::string& target, const std::string& text)
{
    return "NOTICE " + OneLine(target) + " :" + OneLine(text) + "\r\n";
}
std::string ClientVersionText() { return std::string("Quenlo Server Browser ") + QUENLO_VERSION; }

std::vector<std::string> PrivmsgTexts(const std::string& target, const std::string& text, const std::string& prefix)
{
    return MessageTexts(target, text, prefix, "", "");
}

std::vector<std::string> ActionTexts(const std::string& target, const std::string& text)
{
    return MessageTexts(target, text, "", kActionStart, kActionEnd);
}

std::string PrivmsgLine(const std::string& target, const std::string& part)
{
    return MessageHead(target) + OneLine(part) + "\r\n";
}

std::string ActionLine(const std::string& target, const std::string& part)
{
    return MessageHead(target) + std::string(kActionStart) + OneLine(part) + std::string(kActionEnd) + "\r\n";
}

std::vector<std::string> PrivmsgLines(const std::string& target, const std::string& text, const std::string& prefix)
{
    std::vector<std::string> lines;
    for (const std::string& part : PrivmsgTexts(target, text, prefix))
        lines.push_back(PrivmsgLine(target, part));
    return lines;
}

std::vector<std::string> ActionLines(const std::string& target, const std::string& text)
{
    std::vector<std::string> lines;
    for (const std::string& part : ActionTexts(target, text))
        lines.push_back(ActionLine(target, part));
    return lines;
}

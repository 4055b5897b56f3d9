#include "chat/ChatLines.h"

#include <algorithm>
#include <string_view>

#include "app/TextBytes.h"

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

std::vector<std::string> MessageLines(const std::string& target, const std::string& text,
                                      std::string_view before, std::string_view after)
{
    const std::string head = "PRIVMSG " + OneLine(target) + " :" + std::string(before);
    const std::size_t overhead = head.size() + after.size();
    const std::size_t room = std::max(kMinTextPerLine, overhead < kMaxMessageLineLength
                                                           ? kMaxMessageLineLength - overhead
                                                           : std::size_t{0});

    std::vector<std::string> lines;
    const std::string flat = OneLine(text);
    const bool utf8 = IsValidUtf8(flat);
    std::string_view rest = flat;
    do {
        std::size_t cut = std::min(room, rest.size());
        if (utf8 && cut < rest.size()) {
            // Never start the next line with a continuation byte.
            std::size_t back = cut;
            while (back > 0 && (static_cast<unsigned char>(rest[back]) & 0xC0) == 0x80)
                --back;
            if (back > 0)
                cut = back;
        }
        lines.push_back(head + std::string(rest.substr(0, cut)) + std::string(after) + "\r\n");
        rest.remove_prefix(cut);
    } while (!rest.empty());
    return lines;
}

}  // namespace

std::string RegistrationLines(const std::string& nickname)
{
    const std::string nick = OneLine(nickname);
    return "NICK " + nick + "\r\nUSER " + nick + " 0 * :Quenlo Server Browser\r\n";
}

std::string PongLine(const std::string& token) { return "PONG :" + OneLine(token) + "\r\n"; }
std::string JoinLine(const std::string& channel) { return "JOIN " + OneLine(channel) + "\r\n"; }
std::string PartLine(const std::string& channel) { return "PART " + OneLine(channel) + "\r\n"; }
std::string ListLine() { return "LIST\r\n"; }
std::string NickLine(const std::string& nickname) { return "NICK " + OneLine(nickname) + "\r\n"; }
std::string RawLine(const std::string& text) { return OneLine(text) + "\r\n"; }

std::vector<std::string> PrivmsgLines(const std::string& target, const std::string& text)
{
    return MessageLines(target, text, "", "");
}

std::vector<std::string> ActionLines(const std::string& target, const std::string& text)
{
    return MessageLines(target, text, "\x01" "ACTION ", "\x01");
}

// The commands a user types after "/" that the client itself handles; any
// other "/" line goes to the server as it is.
#include <string_view>

#include "chat/ChatLines.h"
#include "chat/ChatSession.h"
#include "chat/ChatLinkPort.h"
#include "chat/ChatSettings.h"
#include "chat/ChatView.h"

namespace {

// The first word of text (up to a space) and the rest after the spaces
// that follow it.
std::pair<std::string, std::string> FirstWord(std::string_view text)
{
    const std::size_t space = text.find(' ');
    if (space == std::string_view::npos)
        return {std::string(text), {}};
    // Skips the whole run of spaces, so "msg  bob hi" gives "msg" and "bob hi". Spaces further on
    // stay as typed, and a tail of only spaces becomes empty.
    const std::size_t rest = text.find_first_not_of(' ', space);
    return {std::string(text.substr(0, space)), rest == std::string_view::npos ? std::string() : std::string(text.substr(rest))};
}

// Changes ASCII letters only, so command names match the same way in every locale.
std::string Upper(std::string text)
{
    for (char& c : text)
        if (c >= 'a' && c <= 'z')
            c = static_cast<char>(c - 'a' + 'A');
    return text;
}

// "COMMAND target" or "COMMAND target :text" (CR and LF become spaces).
std::string CommandLine(std::string_view command, const std::string& target, const std::string& text)
{
    // The colon marks the last IRC parameter, which may contain spaces. With no text it is left
    // out altogether, so "PART #dev" carries no empty message.
    return RawLine(std::string(command) + " " + target + (text.empty() ? std::string() : " :" + text));
}

// "COMMAND" or "COMMAND :text".
std::string TextLine(std::string_view command, const std::string& text)
{
    return text.empty() ? RawLine(std::string(command)) : RawLine(std::string(command) + " :" + text);
}

}  // namespace

// Returns true when the command was dealt with here, which includes wrong use answered by a usage
// line. False means nothing was sent or shown, and the caller still has the line to handle. here
// is the name of the page typed on, and echo writes to the user.
bool ChatSession::TypedCommand(const std::string& here, const std::string& value,
                               const std::function<void(const std::string&, ChatStyle)>& echo)
{
    // Drops the leading "/". value must not be empty, since substr(1) throws on an empty view.
    const auto [word, rest] = FirstWord(std::string_view(value).substr(1));
    const std::string command = Upper(word);
    const auto usage = [&](const char* text) { echo(Line(std::string("Usage: ") + text), ChatStyle::Message); };
    // The channel a command names, else the page's own channel.
    const auto channelAndText = [&](std::string& channel, std::string& text) {
        const auto [first, after] = FirstWord(rest);
        // On page #dev, "/part #ops bye" gives "#ops" and "bye", while "/part bye all" gives
        // "#dev" and "bye all".
        if (features_.IsChannel(first)) {
            channel = first;
            text = after;
        } else {
            // On a page that is not a channel this stays empty, which the callers answer with
            // their usage line.
            channel = features_.IsChannel(here) ? here : std::string();
            text = rest;
        }
    };

    if (command == "MSG") {
        const auto [nick, text] = FirstWord(rest);
        if (nick.empty() || text.empty()) {
            usage("/msg nick text");
            return true;
        }
        // Echoes the parts that SendChatParts returns, one line each, rather than the text as
        // typed.
        for (const std::string& part : SendChatParts(nick, text, ""))
            echo(Line("-> *" + nick + "* " + part), ChatStyle::Message);
    } else if (command == "QUERY") {
        const auto [nick, text] = FirstWord(rest);
        // A channel name is refused because the window stands for a single peer.
        if (nick.empty() || features_.IsChannel(nick)) {
            usage("/query nick [text]");
            return true;
        }
        // The window must be open before the lookup below, which finds it by nickname under the
        // server's case mapping.
        OpenPrivateWindow(nick, false);
        ShowPrivateWindow(nick);
        // The text is sent only once the window is found, so nothing goes out without a place to
        // show it.
        if (!text.empty())
            if (const auto window = FindPrivateWindow(privateWindows_, nick, features_.caseMapping))
                for (const std::string& part : SendChatParts(nick, text, settings_.OwnStylePrefix()))
                    view_.AppendToPrivate(privateWindows_[*window].window, Line("<" + currentNick_ + "> " + part),
                                          ChatStyle::Message, false);
    } else if (command == "NICK") {
        // The server judges the name (its refusal opens the nickname
        // prompt); only the first word goes, so the line stays one NICK.
        const auto [nick, extra] = FirstWord(rest);
        link_.Write(nick.empty() ? RawLine("NICK") : NickLine(nick));
    } else if (command == "JOIN") {
        // Words after the key are dropped.
        const auto [channel, key] = FirstWord(rest);
        if (channel.empty()) {
            usage("/join #channel [key]");
            return true;
        }
        link_.Write(key.empty() ? JoinLine(channel) : JoinLine(channel + " " + key));
    } else if (command == "PART") {
        std::string channel, text;
        channelAndText(channel, text);
        if (channel.empty()) {
            usage("/part #channel [message]");
            return true;
        }
        link_.Write(CommandLine("PART", channel, text));
    } else if (command == "TOPIC") {
        std::string channel, text;
        channelAndText(channel, text);
        if (channel.empty()) {
            usage("/topic #channel [text]");
            return true;
        }
        // Without text this is a bare "TOPIC #dev", which in IRC asks for the topic instead of
        // setting it.
        link_.Write(CommandLine("TOPIC", channel, text));
    } else if (command == "IGNORE" || command == "UNIGNORE") {
        const auto [nick, extra] = FirstWord(rest);
        // Only /unignore needs a name; a bare /ignore lists the ignored nicknames below.
        if (nick.empty() && command == "UNIGNORE") {
            usage("/unignore nick");
            return true;
        }
        if (nick.empty()) {
            std::string list;
            for (const std::string& n : ignored_.Nicks())
                list += (list.empty() ? "" : " ") + n;
            echo(Line(list.empty() ? std::string("Nobody is ignored.") : "Ignored: " + list), ChatStyle::Event);
            return true;
        }
        // Both calls report whether the list changed, which picks the message and decides whether
        // to save. The case mapping goes along so that nicknames compare as on the server.
        const bool changed = command == "IGNORE" ? ignored_.Add(nick, features_.caseMapping)
                                                 : ignored_.Remove(nick, features_.caseMapping);
        if (command == "IGNORE")
            echo(Line(changed ? "Ignoring " + nick + "." : "Could not ignore " + nick + "."), ChatStyle::Event);
        else
            echo(Line(changed ? "No longer ignoring " + nick + "." : nick + " was not ignored."), ChatStyle::Event);
        // The settings are written only after a real change; a repeated or failed command leaves
        // them alone.
        if (changed)
            settings_.SaveIgnoredNicks(ignored_.Encode());
    } else if (command == "QUIT") {
        // The whole rest is the message, spaces included, and not just its first word.
        link_.Write(TextLine("QUIT", rest));
    } else if (command == "AWAY") {
        link_.Write(TextLine("AWAY", rest));
    } else {
        // Also reached for a lone "/" or "/ msg", whose command word is empty.
        return false;
    }
    return true;
}

// What the user's typing and the chat commands send, and the reports of the
// windows that change the session's lists.
#include <string_view>

#include "base/AsciiCase.h"
#include "chat/ChatLines.h"
#include "chat/ChatLinkPort.h"
#include "chat/ChatSession.h"
#include "chat/ChatSettings.h"
#include "chat/ChatView.h"
#include "chat/StatusTexts.h"

namespace {

constexpr const char* kCannotSendHere = "You can't send messages here.";

// "/me " in any mix of ASCII case.
bool StartsWithMe(std::string_view text)
{
    // The space is part of the match: a bare "/me" is not an action and goes the way of other
    // slash commands.
    return StartsWithIgnoringAsciiCase(text, "/me ");
}

}  // namespace

void ChatSession::SendChatText(const std::string& target, const std::string& text)
{
    SendChatParts(target, text, "");
}

// Cuts the text into parts that fit a line, writes one line per part and returns the parts, so
// that a caller can echo exactly what went out. The result is empty when the link is down. The
// prefix is put in front of every message part; actions are sent without it.
std::vector<std::string> ChatSession::SendChatParts(const std::string& target, const std::string& text,
                                                    const std::string& prefix)
{
    if (!link_.IsConnected())
        return {};
    const bool action = StartsWithMe(text);
    // The 4 is the length of "/me ": "/me waves" leaves "waves", which ActionLine then wraps in
    // the ACTION markers.
    std::vector<std::string> parts = action ? ActionTexts(target, text.substr(4)) : PrivmsgTexts(target, text, prefix);
    for (const std::string& part : parts)
        link_.Write(action ? ActionLine(target, part) : PrivmsgLine(target, part));
    return parts;
}

InputLineOutcome ChatSession::StatusInputEntered(const std::string& value)
{
    if (value.empty())
        return {};
    const auto echo = [&](const std::string& line, ChatStyle style) { view_.AppendToStatus(line, style); };
    // The status window has no target, so plain text and "/me " both get the refusal, and only
    // other slash input is acted on. The link is checked first, so nothing is tried while offline.
    if (!link_.IsConnected())
        echo(Line(StatusTexts::DisconnectedFromServer), ChatStyle::Alert);
    else if (!StartsWithMe(value) && value.front() == '/') {
        // TypedCommand gets the first chance; when it returns false the text goes to the server as
        // typed, less the slash: "/LIST" becomes "LIST".
        if (!TypedCommand("", value, echo))
            link_.Write(RawLine(value.substr(1)));
    } else
        echo(Line(kCannotSendHere), ChatStyle::Message);
    return {true, false};
}

InputLineOutcome ChatSession::PrivateInputEntered(PrivateWindowHandle window, const std::string& peer,
                                                  const std::string& value)
{
    // EnterInConversation looks at the first character of the value, so empty input has to stop
    // here.
    if (value.empty())
        return {};
    EnterInConversation(peer, value, [&](const std::string& line, ChatStyle style) {
        view_.AppendToPrivate(window, line, style, false);
    });
    return {true, false};
}

InputLineOutcome ChatSession::ChannelInputEntered(PageHandle page, const std::string& name, bool notificationPage,
                                                  const std::string& value)
{
    if (value.empty())
        return {};
    // Tested before the link, so this page gives the same answer online and offline.
    if (notificationPage) {
        view_.AppendToPage(page, Line(kCannotSendHere), ChatStyle::Message);
        return {true, false};
    }
    // Channel pages report a missing link here in their own words, before EnterInConversation
    // would show its different text.
    if (!link_.IsConnected()) {
        view_.AppendToPage(page, Line(StatusTexts::NotConnected), ChatStyle::Alert);
        return {true, true};
    }
    EnterInConversation(name, value, [&](const std::string& line, ChatStyle style) {
        view_.AppendToPage(page, line, style);
    });
    return {true, true};
}

// Shared by private windows and channel pages: target is the peer or channel, and echo writes to
// the window the input came from. The value must not be empty. "/me " is tested before the general
// slash case, which would otherwise take an action for a command.
void ChatSession::EnterInConversation(const std::string& target, const std::string& value,
                                      const std::function<void(const std::string&, ChatStyle)>& echo)
{
    if (!link_.IsConnected()) {
        echo(Line(StatusTexts::DisconnectedFromServer), ChatStyle::Alert);
    } else if (StartsWithMe(value)) {
        // What was sent is echoed, part by part: line breaks flattened.
        for (const std::string& part : SendChatParts(target, value, ""))
            echo(Line(currentNick_ + " " + part), ChatStyle::Action);
    } else if (value.front() == '/') {
        if (!TypedCommand(target, value, echo))
            link_.Write(RawLine(value.substr(1)));
    } else {
        // The returned parts already carry the style prefix, so the echo has the same styling as
        // the lines sent. A long text gives one echoed line per part.
        for (const std::string& part : SendChatParts(target, value, settings_.OwnStylePrefix()))
            echo(Line("<" + currentNick_ + "> " + part), ChatStyle::Message);
    }
}

void ChatSession::ShowOfflineForCommand()
{
    const std::string line = Line(StatusTexts::DisconnectedFromServer);
    ToCurrentPage(line, ChatStyle::Alert);
    view_.AppendToStatus(line, ChatStyle::Alert);
}

// Asks for a channel name and sends the line that the given function builds from it, for example
// JoinLine or PartLine. Nothing is sent when the dialog returns no name. The link is tested only
// after the dialog, since its state beforehand may no longer hold.
void ChatSession::ChannelNameCommand(const char* caption, std::string (*line)(const std::string&))
{
    const std::optional<std::string> name = view_.AskText(caption, "Enter channel name");
    if (!name)
        return;
    // The dialog is modal and the link may have gone meanwhile.
    if (link_.IsConnected())
        link_.Write(line(*name));
    else
        ShowOfflineForCommand();
}

void ChatSession::JoinChannelCommand() { ChannelNameCommand("Join Channel", JoinLine); }

void ChatSession::LeaveChannelCommand() { ChannelNameCommand("Leave Channel", PartLine); }

void ChatSession::ChannelListCommand()
{
    if (!link_.IsConnected()) {
        ShowOfflineForCommand();
        return;
    }
    link_.Write(ListLine());
    // An open list is emptied when a new one is requested, so that rows of the earlier listing do
    // not stay among the new ones.
    if (view_.IsChannelListOpen()) {
        view_.ClearChannelRows();
        view_.RaiseChannelList();
    }
}

// Only sends the request; the channel's page is opened when the server sends the user's own JOIN
// back, in DispatchChatMessage.
void ChatSession::ChannelRowActivated(const std::string& channel) { link_.Write(JoinLine(channel)); }

void ChatSession::ChannelPageClosed(PageHandle page, const std::string& name, bool notificationPage)
{
    // The Notification page is no channel on the server, so there is nothing to leave.
    if (!notificationPage)
        link_.Write(PartLine(name));
    // The entry of the closed page itself, which also spares a channel that
    // happens to be named like the Notification page.
    if (const auto entry = FindChannelByPage(joinedChannels_, page))
        joinedChannels_.erase(joinedChannels_.begin() + static_cast<std::ptrdiff_t>(*entry));
}

void ChatSession::NicknameSaved(const std::string& nickname)
{
    // currentNick_ is left alone here: ChangeNick sets it once the server confirms with a NICK
    // line, so a refused nickname never becomes the current one. The comparison is exact, so a
    // change of case alone is sent too.
    if (nickname != currentNick_)
        link_.Write(NickLine(nickname));
}

void ChatSession::PrivateWindowClosed(PrivateWindowHandle window)
{
    // By window, not by nickname: after a peer's nick change two windows
    // can carry the same name, and the one that stays open must stay listed.
    if (const auto found = FindPrivateWindowByHandle(privateWindows_, window)) {
        privateWindows_.erase(privateWindows_.begin() + static_cast<std::ptrdiff_t>(*found));
        toldPrivateBound_ = false;
    }
}

// Turns the page and list item into a channel entry and a user, then runs the same command that
// typing /IGNORE or /UNIGNORE in that channel would, with its output going to the page. A handle
// that no longer matches an entry does nothing.
void ChatSession::IgnoreRequested(PageHandle page, UserItemHandle item, bool ignore)
{
    const auto entry = FindChannelByPage(joinedChannels_, page);
    if (!entry)
        return;
    const auto user = FindUserByItem(joinedChannels_[*entry], item);
    if (!user)
        return;
    const std::string nick = joinedChannels_[*entry].users[*user].nick;
    TypedCommand(joinedChannels_[*entry].name, (ignore ? "/IGNORE " : "/UNIGNORE ") + nick,
                 [&](const std::string& line, ChatStyle style) { view_.AppendToPage(page, line, style); });
}

bool ChatSession::UserIgnored(PageHandle page, UserItemHandle item) const
{
    const auto entry = FindChannelByPage(joinedChannels_, page);
    if (!entry)
        return false;
    const auto user = FindUserByItem(joinedChannels_[*entry], item);
    // Uses the same lookup and case mapping as DispatchChatMessage, so the answer agrees with
    // whose messages are dropped. A user no longer in the list counts as not ignored.
    return user && ignored_.Contains(joinedChannels_[*entry].users[*user].nick, features_.caseMapping);
}

void ChatSession::PrivateChatRequested(PageHandle page, UserItemHandle item)
{
    const auto entry = FindChannelByPage(joinedChannels_, page);
    if (!entry)
        return;
    const auto user = FindUserByItem(joinedChannels_[*entry], item);
    if (!user)
        return;
    // A copy, because the nickname is used by two calls and a reference into the user list would
    // not survive a change to that list.
    const std::string nick = joinedChannels_[*entry].users[*user].nick;
    OpenPrivateWindow(nick, false);
    ShowPrivateWindow(nick);
}

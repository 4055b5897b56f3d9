// Lines sent by users: messages, actions, notices, joins, parts, nickname
// changes, kicks, modes and quits.
#include <string_view>

#include "chat/ChatSession.h"
#include "chat/ChatLinkPort.h"
#include "chat/ChatSettings.h"
#include "chat/ChatView.h"

namespace {

constexpr std::string_view kActionStart = "\x01" "ACTION ";

}  // namespace

void ChatSession::DispatchChatMessage(const ChatMessage& m)
{
    const std::size_t bang = m.prefix.find('!');
    if (bang == std::string::npos) {
        HandleServerMessage(m);
        return;
    }
    const std::string nick = m.prefix.substr(0, bang);
    const std::string& p0 = m.Param(0);
    // A line lacking the name it acts on (the sender's nick, the target,
    // the channel, the new nickname) is ignored: acting on an empty name
    // would open nameless windows or store an empty nickname.
    if (nick.empty())
        return;

    if (m.command == "PRIVMSG") {
        if (p0.empty())
            return;
        std::string text;
        std::string said = m.trailing;
        ChatStyle style;
        if (m.trailing.starts_with(kActionStart)) {
            // The closing \x01 is taken to be the last byte, whatever it is;
            // a bare marker leaves an empty action.
            const std::size_t after = m.trailing.size() - kActionStart.size();
            said = m.trailing.substr(kActionStart.size(), after > 0 ? after - 1 : 0);
            text = Line(nick + " " + said);
            style = ChatStyle::Action;
        } else {
            text = Line("<" + nick + "> " + m.trailing);
            style = ChatStyle::Message;
        }
        if (p0.starts_with("#")) {
            if (const auto entry = FindChannel(joinedChannels_, p0)) {
                view_.AppendToPage(joinedChannels_[*entry].page, text, style);
                view_.ChatMessageArrived(nick, p0, said, style == ChatStyle::Action);
            }
        } else if (p0 == currentNick_) {
            DeliverPrivateLine(nick, text, style);
            view_.ChatMessageArrived(nick, p0, said, style == ChatStyle::Action);
        }
    } else if (m.command == "NOTICE") {
        const std::string line = Line("Notice from " + nick + ": " + m.trailing);
        if (!ToCurrentPage(line, ChatStyle::Notice))
            view_.AppendToStatus(line, ChatStyle::Notice);
    } else if (m.command == "JOIN") {
        if (nick == currentNick_) {
            const std::string& channel = m.trailing.empty() ? p0 : m.trailing;
            if (channel.empty())
                return;
            if (const auto entry = FindChannel(joinedChannels_, channel))
                view_.AppendToPage(joinedChannels_[*entry].page, Line("Rejoined channel " + channel + "."),
                                   ChatStyle::Event);
            else
                OpenChannelPage(channel);
        } else {
            auto entry = FindChannel(joinedChannels_, m.trailing);
            if (!entry)
                entry = FindChannel(joinedChannels_, p0);
            if (entry)
                UserJoined(*entry, nick);
        }
    } else if (m.command == "PART") {
        if (nick == currentNick_) {
            CloseChannelPage(p0);
        } else if (const auto entry = FindChannel(joinedChannels_, p0)) {
            if (const auto user = FindUser(joinedChannels_[*entry], nick))
                UserLeft(*entry, *user, nick);
        }
    } else if (m.command == "NICK") {
        if (!p0.empty())
            ChangeNick(nick, p0);
    } else if (m.command == "KICK") {
        Kick(nick, m);
    } else if (m.command == "MODE") {
        ApplyChannelMode(m.prefix, m);
    } else if (m.command == "QUIT") {
        Quit(nick, m.trailing);
    }
}

void ChatSession::ChangeNick(const std::string& oldNick, const std::string& newNick)
{
    if (oldNick == currentNick_) {
        settings_.SetNickname(newNick);
        currentNick_ = newNick;
        settings_.SaveUserSettings();
    }
    const std::string line = Line(oldNick + " is now known as " + newNick + ".");
    for (std::size_t i = 0; i < joinedChannels_.size(); ++i) {
        ChannelEntry& entry = joinedChannels_[i];
        const auto user = FindUser(entry, oldNick);
        if (!user)
            continue;
        RenameUser(entry, *user, newNick);
        const ChannelUser& u = entry.users[*user];
        view_.SetUserItemText(entry.page, u.item, u.prefix + newNick);
        view_.AppendToPage(entry.page, line, ChatStyle::Event);
    }
    if (const auto window = FindPrivateWindow(privateWindows_, oldNick)) {
        privateWindows_[*window].nick = newNick;
        view_.RenamePrivateWindow(privateWindows_[*window].window, newNick);
        view_.AppendToPrivate(privateWindows_[*window].window, line, ChatStyle::Event, false);
    }
}

void ChatSession::Kick(const std::string& kicker, const ChatMessage& m)
{
    const std::string& channel = m.Param(0);
    const std::string& kicked = m.Param(1);
    if (kicked.empty())
        return;
    const auto entry = FindChannel(joinedChannels_, channel);
    if (kicked == currentNick_) {
        // Also said when the channel has no page (the user closed it while
        // the kick was on its way): the user should still learn of it.
        view_.AppendToStatus(Line("You have been kicked from " + channel + " by " + kicker + " (" + m.trailing + ")."),
                             ChatStyle::Alert);
        if (entry)
            CloseChannelPage(channel);
        return;
    }
    if (!entry)
        return;
    ChannelEntry& e = joinedChannels_[*entry];
    const auto user = FindUser(e, kicked);
    if (!user)
        return;
    view_.DeleteUserItem(e.page, e.users[*user].item);
    RemoveUser(e, *user);
    view_.AppendToPage(e.page, Line(kicked + " was kicked by " + kicker + " (" + m.trailing + ")."), ChatStyle::Event);
}

void ChatSession::Quit(const std::string& nick, const std::string& reason)
{
    const std::string line = Line(nick + " quit (" + reason + ").");
    for (std::size_t i = 0; i < joinedChannels_.size(); ++i) {
        ChannelEntry& entry = joinedChannels_[i];
        while (const auto u = FindUser(entry, nick)) {
            view_.DeleteUserItem(entry.page, entry.users[*u].item);
            RemoveUser(entry, *u);
            view_.AppendToPage(entry.page, line, ChatStyle::Event);
        }
    }
    if (const auto window = FindPrivateWindow(privateWindows_, nick))
        view_.AppendToPrivate(privateWindows_[*window].window, line, ChatStyle::Event, false);
}

void ChatSession::ApplyChannelMode(const std::string& setter, const ChatMessage& m)
{
    const std::string& channel = m.Param(0);
    const std::string& modes = m.Param(1);
    const std::string& target = m.Param(2);
    if (modes.empty())
        return;
    const bool on = modes.front() != '-';
    for (std::size_t i = 0; i < joinedChannels_.size(); ++i) {
        if (joinedChannels_[i].name != channel)
            continue;
        if (modes.back() == 'v')
            SetVoice(setter, i, target, on);
        else if (modes.back() == 'o')
            SetOp(setter, i, target, on);
    }
}

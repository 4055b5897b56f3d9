// Lines sent by users: messages, actions, notices, joins, parts, nickname
// changes, kicks, modes and quits.
#include <string_view>

#include "chat/ChatLines.h"
#include "chat/ChatSession.h"
#include "chat/Mentions.h"
#include "chat/ChatLinkPort.h"
#include "chat/ChatSettings.h"
#include "chat/ChatView.h"
#include "chat/ModeChanges.h"

namespace {

// Two literals, because a hex escape takes in all the hex digits that follow: written as one, the
// A and C of ACTION would be read as part of the number.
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
    // An ignored nick's lines go nowhere: no window, no notification, no
    // log, no CTCP answer. What others do (joins, modes) still shows.
    if ((m.command == "PRIVMSG" || m.command == "NOTICE") && ignored_.Contains(nick, features_.caseMapping))
        return;

    if (m.command == "PRIVMSG") {
        if (p0.empty())
            return;
        if (const auto request = ReadCtcpRequest(m.trailing)) {
            HandleCtcp(nick, p0, *request);
            return;
        }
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
        if (features_.IsChannel(p0)) {
            if (const auto entry = FindChannelEntry(p0)) {
                // A line that names the user stands out, and counts on its
                // tab until the page is looked at.
                const bool mention = !IsOwnNick(nick) && NamesNick(said, currentNick_, features_.caseMapping);
                view_.AppendToPage(joinedChannels_[*entry].page, text, mention ? ChatStyle::Alert : style);
                view_.PageActivity(joinedChannels_[*entry].page, mention);
                view_.ChatMessageArrived(nick, joinedChannels_[*entry].name, said, style == ChatStyle::Action);
            }
        } else if (IsOwnNick(p0)) {
            DeliverPrivateLine(nick, text, style);
            view_.ChatMessageArrived(nick, currentNick_, said, style == ChatStyle::Action);
        }
    } else if (m.command == "NOTICE") {
        const std::string line = Line("Notice from " + nick + ": " + m.trailing);
        if (!ToCurrentPage(line, ChatStyle::Notice))
            view_.AppendToStatus(line, ChatStyle::Notice);
    } else if (m.command == "JOIN") {
        if (IsOwnNick(nick)) {
            const std::string& channel = m.trailing.empty() ? p0 : m.trailing;
            if (channel.empty())
                return;
            if (const auto entry = FindChannelEntry(channel)) {
                view_.ShowPageJoined(joinedChannels_[*entry].page, true);
                view_.AppendToPage(joinedChannels_[*entry].page, Line("Rejoined channel " + channel + "."),
                                   ChatStyle::Event);
            } else {
                OpenChannelPage(channel);
            }
        } else {
            auto entry = m.trailing.empty() ? std::nullopt : FindChannelEntry(m.trailing);
            if (!entry)
                entry = FindChannelEntry(p0);
            if (entry)
                UserJoined(*entry, nick);
        }
    } else if (m.command == "PART") {
        if (IsOwnNick(nick)) {
            CloseChannelPage(p0);
        } else if (const auto entry = FindChannelEntry(p0)) {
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
    if (IsOwnNick(oldNick)) {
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
    if (const auto window = FindPrivate(oldNick)) {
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
    const auto entry = FindChannelEntry(channel);
    if (IsOwnNick(kicked)) {
        // Also said when the channel has no page (the user closed it while
        // the kick was on its way): the user should still learn of it.
        view_.AppendToStatus(Line("You have been kicked from " + channel + " by " + kicker + " (" + m.trailing + ")."),
                             ChatStyle::Alert);
        if (entry)
            CloseChannelPage(joinedChannels_[*entry].name);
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
    if (const auto window = FindPrivate(nick))
        view_.AppendToPrivate(privateWindows_[*window].window, line, ChatStyle::Event, false);
}

void ChatSession::ApplyChannelMode(const std::string& setter, const ChatMessage& m)
{
    const auto entry = FindChannelEntry(m.Param(0));
    if (!entry || m.params.size() < 2)
        return;
    const std::vector<std::string> words(m.params.begin() + 1, m.params.end());
    for (const ModeChange& change : ReadModeChanges(words, features_)) {
        if (features_.SymbolOfMode(change.mode) != '\0') {
            SetPrefixMode(setter, *entry, change.argument, change.on, change.mode);
            continue;
        }
        // Channel modes (bans, keys, limits, flags) change no list line;
        // the page says what changed.
        std::string text = setter + " sets mode " + (change.on ? '+' : '-') + change.mode;
        if (!change.argument.empty())
            text += " " + change.argument;
        view_.AppendToPage(joinedChannels_[*entry].page, Line(text), ChatStyle::Event);
    }
}

std::optional<std::size_t> ChatSession::ChannelNamedByServer(const std::string& name)
{
    const auto entry = FindChannelEntry(name);
    if (entry && joinedChannels_[*entry].name != name) {
        // The server's replies spell the channel as it was created; the
        // user's JOIN (echoed as typed) and other users' lines may spell it
        // otherwise.
        joinedChannels_[*entry].name = name;
        view_.RenameChannelPage(joinedChannels_[*entry].page, name);
    }
    return entry;
}

void ChatSession::HandleCtcp(const std::string& nick, const std::string& target, const CtcpRequest& request)
{
    const bool toChannel = features_.IsChannel(target);
    std::optional<std::size_t> entry;
    if (toChannel) {
        entry = FindChannelEntry(target);
        if (!entry)
            return;
    } else if (!IsOwnNick(target)) {
        return;
    }
    const std::string line = Line(nick + " asked for CTCP " + request.command + ".");
    if (entry)
        view_.AppendToPage(joinedChannels_[*entry].page, line, ChatStyle::Event);
    else if (!ToCurrentPage(line, ChatStyle::Event))
        view_.AppendToStatus(line, ChatStyle::Event);
    const std::optional<std::string> answer =
        CtcpAnswer(request, ClientVersionText(), FormatChatTime(clock_, clock_.now(), "%d-%m-%Y %H:%M:%S"));
    if (answer && ctcpLimit_.MayAnswer(FoldName(nick, features_.caseMapping), clock_.now()))
        link_.Write(NoticeLine(nick, *answer));
}

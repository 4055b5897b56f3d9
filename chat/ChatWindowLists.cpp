// The operations on the channel and private-window lists that received lines
// and the user's commands drive, with the lines they show. Operations taking
// indexes check them, so a stale index does nothing.
#include "chat/ChatSession.h"
#include "chat/ChatLinkPort.h"
#include "chat/ChatSettings.h"
#include "chat/ChatView.h"

#include <utility>

void ChatSession::OpenChannelPage(const std::string& name)
{
    // Checked before the view creates anything, so a refused channel leaves neither a page nor an
    // entry behind.
    if (joinedChannels_.size() >= kMaxChannelPages) {
        view_.AppendToStatus(Line("Too many channel pages open: " + name + " was not opened."), ChatStyle::Alert);
        return;
    }
    const PageHandle page = view_.CreateChannelPage(name);
    ChannelEntry entry;
    entry.page = page;
    entry.name = name;
    // The entry folds its users' nicks with its own copy of the mapping, so it has to be set
    // before the first user is added.
    entry.caseMapping = features_.caseMapping;
    joinedChannels_.push_back(std::move(entry));
    view_.AppendToPage(page, Line("You are now talking in " + name + "."), ChatStyle::Event);
}

void ChatSession::CloseChannelPage(const std::string& name)
{
    // The entry knows its page; a page of the same name without an entry
    // (the Notification page) is left alone.
    const auto entry = FindChannelEntry(name);
    if (!entry)
        return;
    // The handle is copied first because erasing destroys the entry that holds it. With the entry
    // gone before the page, no entry refers to a destroyed page.
    const PageHandle page = joinedChannels_[*entry].page;
    joinedChannels_.erase(joinedChannels_.begin() + static_cast<std::ptrdiff_t>(*entry));
    view_.DestroyPage(page);
}

void ChatSession::UserJoined(std::size_t entry, const std::string& nick)
{
    if (entry >= joinedChannels_.size())
        return;
    ChannelEntry& e = joinedChannels_[entry];
    // The view's new line and the new user both go to the end of their lists, which keeps the two
    // in the same order. The user starts with no status.
    AddUser(e, nick, view_.AddUserItem(e.page, nick), "");
    view_.AppendToPage(e.page, Line(nick + " joined the channel."), ChatStyle::Event);
}

void ChatSession::UserLeft(std::size_t entry, std::size_t user, const std::string& nick)
{
    if (entry >= joinedChannels_.size() || user >= joinedChannels_[entry].users.size())
        return;
    ChannelEntry& e = joinedChannels_[entry];
    // The view's line is deleted first, since its handle is lost once RemoveUser erases the user.
    view_.DeleteUserItem(e.page, e.users[user].item);
    RemoveUser(e, user);
    view_.AppendToPage(e.page, Line(nick + " left the channel."), ChatStyle::Event);
}

void ChatSession::SetVoice(const std::string& setter, std::size_t entry, const std::string& target, bool on)
{
    SetPrefixMode(setter, entry, target, on, 'v');
}

void ChatSession::SetOp(const std::string& setter, std::size_t entry, const std::string& target, bool on)
{
    SetPrefixMode(setter, entry, target, on, 'o');
}

void ChatSession::SetPrefixMode(const std::string& setter, std::size_t entry, const std::string& target, bool on,
                                char mode)
{
    if (entry >= joinedChannels_.size())
        return;
    // A mode without a symbol on this server changes nothing and shows no line.
    const char symbol = features_.SymbolOfMode(mode);
    if (symbol == '\0')
        return;
    ChannelEntry& e = joinedChannels_[entry];
    const auto user = FindUser(e, target);
    if (!user)
        return;
    // Every status is kept, so that taking one away shows the next one the
    // user still holds (an op who was voiced shows "+" again).
    ChannelUser& u = e.users[*user];
    // Each symbol is held at most once, so a repeated +v leaves held as "+" and one -v then clears
    // it. The line about the change is shown even when held stays the same.
    const std::size_t at = u.held.find(symbol);
    if (on && at == std::string::npos)
        u.held.push_back(symbol);
    else if (!on && at != std::string::npos)
        u.held.erase(at, 1);
    u.prefix = features_.ShownPrefix(u.held);
    view_.SetUserItemText(e.page, u.item, u.prefix + u.nick);
    // With setter "ann", mode 'o' and user "bob", the line reads "ann sets mode +o bob". The nick
    // is spelled as in the user list, not as in target.
    const std::string change = std::string(" sets mode ") + (on ? '+' : '-') + mode + " ";
    view_.AppendToPage(e.page, Line(setter + change + u.nick), ChatStyle::Event);
}

void ChatSession::OpenPrivateWindow(const std::string& nick, bool minimised)
{
    // One window per nick: an existing one is raised, and minimised then has no effect.
    if (const auto window = FindPrivate(nick)) {
        view_.RaisePrivateWindow(privateWindows_[*window].window);
        return;
    }
    const PrivateWindowHandle window = view_.CreatePrivateWindow(nick, minimised);
    privateWindows_.push_back(PrivateWindow{nick, window});
}

void ChatSession::ShowPrivateWindow(const std::string& nick)
{
    if (const auto window = FindPrivate(nick))
        view_.ShowPrivateWindow(privateWindows_[*window].window);
}

void ChatSession::DeliverPrivateLine(const std::string& nick, const std::string& text, ChatStyle style)
{
    auto window = FindPrivate(nick);
    // The limit stops only new windows; users who already have one still get their lines there.
    // The flag makes the notice appear once, not before every diverted line, while the lines
    // themselves go to the status window.
    if (!window && privateWindows_.size() >= kMaxPrivateWindows) {
        if (!toldPrivateBound_) {
            view_.AppendToStatus(Line("Too many private windows open: messages from further users are shown here."),
                                 ChatStyle::Alert);
            toldPrivateBound_ = true;
        }
        view_.AppendToStatus(text, style);
        return;
    }
    if (!window) {
        OpenPrivateWindow(nick, true);
        // Looked up again because OpenPrivateWindow returns nothing and the earlier result is
        // still empty.
        window = FindPrivate(nick);
    }
    if (window)
        view_.AppendToPrivate(privateWindows_[*window].window, text, style, true);
}

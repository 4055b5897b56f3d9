/*
 * Stands in for the chat windows, link and settings by keeping small models in memory and writing
 * each accepted call to a log. Operations on a page or private window first look up its handle
 * through LivePage or LivePrivate, which log a violation and make the operation do nothing if the
 * window is gone. Pages, user items and private windows draw handles from one counter, so a handle
 * is never reused. Closed windows stay in their maps marked as not alive, so a late call on them
 * is noticed.
 */
#include "unit/chat/RecordingView.h"

#include <algorithm>
#include <cstdio>

const char* StyleName(ChatStyle style)
{
    // There is no default case, so a compiler that warns about unhandled enumerators can point out
    // a new style. A value outside the list gives a question mark.
    switch (style) {
    case ChatStyle::Event: return "Event";
    case ChatStyle::Notice: return "Notice";
    case ChatStyle::Message: return "Message";
    case ChatStyle::Alert: return "Alert";
    case ChatStyle::Action: return "Action";
    }
    return "?";
}

std::string RecordingView::Show(const std::string& text) const
{
    std::string in = text;
    std::string out;
    const std::string start = "\r\n" + stamp_;
    // Only a prefix at the very start becomes the bar; a later line break is escaped like other
    // control bytes. A text shorter than the prefix simply compares unequal.
    if (in.compare(0, start.size(), start) == 0) {
        out = "|";
        in.erase(0, start.size());
    }
    for (const char c : in) {
        // Where char is signed, bytes from 0x80 up would be negative and pass the test for control
        // bytes below. As unsigned they are copied unchanged, which keeps UTF-8 text readable.
        const auto b = static_cast<unsigned char>(c);
        if (c == '\r') {
            out += "\\r";
        } else if (c == '\n') {
            out += "\\n";
        } else if (b < 0x20 || b == 0x7F) {
            // An escape takes four characters and the terminator, so 0x03 becomes \x03 with room
            // to spare.
            char hex[8];
            std::snprintf(hex, sizeof hex, "\\x%02X", b);
            out += hex;
        } else {
            out += c;
        }
    }
    return out;
}

std::vector<std::string> RecordingView::TakeCalls()
{
    std::vector<std::string> taken;
    // The swap leaves the log empty, so the next call returns only what came since. Violations and
    // the save counter are not reset.
    taken.swap(calls);
    return taken;
}

bool RecordingView::PageAlive(PageHandle page) const
{
    const auto it = pages_.find(page);
    // A handle that was never given out counts as not alive, just like a closed page.
    return it != pages_.end() && it->second.alive;
}

bool RecordingView::PrivateAlive(PrivateWindowHandle window) const
{
    const auto it = privates_.find(window);
    return it != privates_.end() && it->second.alive;
}

std::string RecordingView::PageName(PageHandle page) const
{
    const auto it = pages_.find(page);
    // The name of a closed page can still be read, because its entry is kept.
    return it == pages_.end() ? "<unknown>" : it->second.name;
}

std::size_t RecordingView::AlivePages() const
{
    return static_cast<std::size_t>(
        std::count_if(pages_.begin(), pages_.end(), [](const auto& p) { return p.second.alive; }));
}

std::vector<std::string> RecordingView::UserTexts(PageHandle page) const
{
    std::vector<std::string> texts;
    const auto it = pages_.find(page);
    if (it != pages_.end())
        for (const auto& item : it->second.items)
            texts.push_back(item.second);
    return texts;
}

// The returned pointer stays valid while other pages are added, since std::map does not move its
// elements. Callers must test it for null, which means the violation is already logged.
RecordingView::Page* RecordingView::LivePage(PageHandle page, const char* operation)
{
    const auto it = pages_.find(page);
    if (it == pages_.end() || !it->second.alive) {
        violations.push_back(std::string(operation) + " on a page that is not there");
        return nullptr;
    }
    return &it->second;
}

// The counterpart of LivePage for private windows, with the same null result after logging a
// violation.
RecordingView::Private* RecordingView::LivePrivate(PrivateWindowHandle window, const char* operation)
{
    const auto it = privates_.find(window);
    if (it == privates_.end() || !it->second.alive) {
        violations.push_back(std::string(operation) + " on a private window that is not there");
        return nullptr;
    }
    return &it->second;
}

void RecordingView::Write(const std::string& bytes)
{
    calls.push_back("write \"" + Show(bytes) + "\"");
}

// Leaves connected as it is; the test decides when the link is up.
void RecordingView::StartConnect() { calls.push_back("connect"); }

void RecordingView::CloseLink()
{
    // From here IsConnected answers false, without waiting for any event from the link.
    connected = false;
    calls.push_back("close link");
}

void RecordingView::ShowChatLinkState(bool on) { calls.push_back(on ? "link state on" : "link state off"); }

void RecordingView::SetNickname(const std::string& nick)
{
    nickname = nick;
    calls.push_back("nickname = " + Show(nick));
}

void RecordingView::SaveUserSettings()
{
    ++saves;
    calls.push_back("save settings");
}

void RecordingView::ShowOptionsDialog() { calls.push_back("options dialog"); }

void RecordingView::AppendToStatus(const std::string& text, ChatStyle style)
{
    calls.push_back(std::string("status ") + StyleName(style) + " " + Show(text));
}

void RecordingView::AppendToCurrentPage(const std::string& text, ChatStyle style)
{
    if (!current_) {
        violations.push_back("AppendToCurrentPage without a current page");
        return;
    }
    // Goes through the ordinary page path, so the log shows the page's name and a closed page
    // selected by the test is still caught.
    AppendToPage(*current_, text, style);
}

PageHandle RecordingView::AddPage(const std::string& name)
{
    const auto handle = static_cast<PageHandle>(nextHandle_++);
    pages_[handle] = Page{name, true, {}};
    pageOrder_.push_back(handle);
    // A new page takes over as the current one, whichever was current before.
    current_ = handle;
    calls.push_back("create page " + Show(name));
    return handle;
}

PageHandle RecordingView::CreateNotificationPage() { return AddPage("Notification"); }

PageHandle RecordingView::CreateChannelPage(const std::string& name) { return AddPage(name); }

void RecordingView::RenameChannelPage(PageHandle page, const std::string& name)
{
    if (Page* p = LivePage(page, "RenameChannelPage")) {
        // Logged before the assignment, while the old name is still there.
        calls.push_back("rename page " + Show(p->name) + " -> " + Show(name));
        p->name = name;
    }
}

void RecordingView::AppendToPage(PageHandle page, const std::string& text, ChatStyle style)
{
    if (Page* p = LivePage(page, "AppendToPage"))
        calls.push_back("page " + Show(p->name) + " " + StyleName(style) + " " + Show(text));
}

void RecordingView::DestroyPage(PageHandle page)
{
    Page* p = LivePage(page, "DestroyPage");
    if (!p)
        return;
    // Must come before the search below, or the page being destroyed could be chosen as its own
    // successor.
    p->alive = false;
    calls.push_back("destroy page " + Show(p->name));
    if (current_ == page) {
        current_.reset();
        // The newest page still alive becomes current: with a, b and c created in turn, destroying
        // c selects b, or a if b is gone too. If none is left, there is no current page.
        for (auto it = pageOrder_.rbegin(); it != pageOrder_.rend(); ++it)
            if (pages_[*it].alive) {
                current_ = *it;
                break;
            }
    }
}

UserItemHandle RecordingView::AddUserItem(PageHandle page, const std::string& text)
{
    // The handle is drawn even if the page is gone, so the caller gets a fresh value that belongs
    // to no item.
    const auto item = static_cast<UserItemHandle>(nextHandle_++);
    if (Page* p = LivePage(page, "AddUserItem")) {
        p->items.emplace_back(item, text);
        calls.push_back("user " + Show(p->name) + " + \"" + Show(text) + "\"");
    }
    return item;
}

void RecordingView::SetUserItemText(PageHandle page, UserItemHandle item, const std::string& text)
{
    Page* p = LivePage(page, "SetUserItemText");
    if (!p)
        return;
    // Items are found by handle, not by text, so two users with equal texts stay apart. An unknown
    // item on a live page gives its own violation, different from that of a missing page.
    for (auto& entry : p->items)
        if (entry.first == item) {
            calls.push_back("user " + Show(p->name) + " \"" + Show(entry.second) + "\" -> \"" + Show(text) + "\"");
            entry.second = text;
            return;
        }
    violations.push_back("SetUserItemText on an item that is not there");
}

void RecordingView::DeleteUserItem(PageHandle page, UserItemHandle item)
{
    Page* p = LivePage(page, "DeleteUserItem");
    if (!p)
        return;
    for (auto it = p->items.begin(); it != p->items.end(); ++it)
        if (it->first == item) {
            calls.push_back("user " + Show(p->name) + " - \"" + Show(it->second) + "\"");
            // The text is logged first, as erasing invalidates the iterator, and the return keeps
            // the loop from advancing it.
            p->items.erase(it);
            return;
        }
    violations.push_back("DeleteUserItem on an item that is not there");
}

void RecordingView::ShowReconnectWaiting(bool waiting)
{
    calls.push_back(waiting ? "reconnect waiting" : "reconnect not waiting");
}

void RecordingView::ShowPageJoined(PageHandle page, bool joined)
{
    if (Page* p = LivePage(page, "ShowPageJoined"))
        calls.push_back("page " + Show(p->name) + (joined ? " joined" : " not joined"));
}

void RecordingView::PageActivity(PageHandle page, bool mention)
{
    // The page is looked up before mention is tested, so activity on a closed page is a violation
    // even when nothing would be recorded.
    if (Page* p = LivePage(page, "PageActivity"); p && mention)
        calls.push_back("mention on " + Show(p->name));
}

void RecordingView::DeleteAllUserItems(PageHandle page)
{
    if (Page* p = LivePage(page, "DeleteAllUserItems")) {
        // The old item handles are now unknown, so changing or deleting one later is a violation.
        p->items.clear();
        calls.push_back("users " + Show(p->name) + " cleared");
    }
}

PrivateWindowHandle RecordingView::CreatePrivateWindow(const std::string& nick, bool minimised)
{
    const auto window = static_cast<PrivateWindowHandle>(nextHandle_++);
    privates_[window] = Private{nick, true};
    // The minimised state is only written to the log, not kept in the model.
    calls.push_back("create private " + Show(nick) + (minimised ? " minimised" : ""));
    return window;
}

void RecordingView::RaisePrivateWindow(PrivateWindowHandle window)
{
    if (Private* p = LivePrivate(window, "RaisePrivateWindow"))
        calls.push_back("raise private " + Show(p->nick));
}

void RecordingView::ShowPrivateWindow(PrivateWindowHandle window)
{
    if (Private* p = LivePrivate(window, "ShowPrivateWindow"))
        calls.push_back("show private " + Show(p->nick));
}

void RecordingView::RenamePrivateWindow(PrivateWindowHandle window, const std::string& nick)
{
    if (Private* p = LivePrivate(window, "RenamePrivateWindow")) {
        calls.push_back("rename private " + Show(p->nick) + " -> " + Show(nick));
        p->nick = nick;
    }
}

void RecordingView::AppendToPrivate(PrivateWindowHandle window, const std::string& text, ChatStyle style,
                                    bool attention)
{
    if (Private* p = LivePrivate(window, "AppendToPrivate"))
        calls.push_back("private " + Show(p->nick) + " " + StyleName(style) + (attention ? "! " : " ") + Show(text));
}

void RecordingView::OpenChannelList()
{
    channelListOpen = true;
    calls.push_back("open channel list");
}

void RecordingView::AddChannelRow(const std::string& channel, const std::string& users, const std::string& topic)
{
    // Unlike a call on a closed page, a row added too early is still recorded as a call besides
    // the violation.
    if (!channelListOpen)
        violations.push_back("AddChannelRow while the channel list is closed");
    calls.push_back("row " + Show(channel) + " | " + Show(users) + " | " + Show(topic));
}

void RecordingView::ClearChannelRows() { calls.push_back("clear rows"); }

void RecordingView::RaiseChannelList() { calls.push_back("raise channel list"); }

std::optional<std::string> RecordingView::AskText(const std::string& caption, const std::string& message)
{
    calls.push_back("ask \"" + caption + "\" \"" + message + "\"");
    // Each dialog takes its answer when it opens, so dialogs nested inside
    // it take the later ones.
    std::optional<std::string> answer;
    // With answers a and b queued, the outer dialog returns a and one opened from duringModal gets
    // b. A queued empty answer cancels its own dialog and leaves the later ones in place.
    if (!answers.empty()) {
        answer = answers.front();
        answers.pop_front();
    }
    if (duringModal)
        duringModal(caption);
    return answer;
}

void RecordingView::ShowError(const std::string& text)
{
    // Recorded before duringModal runs, so calls made while the error is open follow it in the
    // log.
    calls.push_back("error \"" + text + "\"");
    if (duringModal)
        duringModal(text);
}

// Unlike DestroyPage, this records no call and picks no successor: if the page was current, there
// is none until the test selects one or a page is created.
void RecordingView::UserClosesPage(PageHandle page)
{
    if (Page* p = LivePage(page, "UserClosesPage")) {
        p->alive = false;
        if (current_ == page)
            current_.reset();
    }
}

void RecordingView::UserClosesPrivate(PrivateWindowHandle window)
{
    // Nothing is recorded, but a later call on this window by the session is logged as a
    // violation.
    if (Private* p = LivePrivate(window, "UserClosesPrivate"))
        p->alive = false;
}

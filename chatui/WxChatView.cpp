/*
 * Stands between the chat session and the wx windows. The socket's callbacks and a one-second
 * clock drive the session, which calls back here to create, fill, rename and remove pages, private
 * windows and user lines; what the user enters or clicks in those windows goes back to the
 * session. The session knows pages, windows and user items by handles that are plain pointer
 * values, so a handle is good just as long as its object lives. DestroyWindows() asks the session
 * for the private windows and so has to run before the destructor resets it.
 */
#include "WxChatView.h"

#include <wx/aui/auibook.h>
#include <wx/dcmemory.h>
#include <wx/evtloop.h>
#include <wx/toplevel.h>
#include <wx/msgdlg.h>
#include <wx/textdlg.h>

#include <chrono>

#include "base/UserSettings.h"
#include "base/WxTextBytes.h"
#include "chat/ChatSession.h"
#include "chat/UserCount.h"
#include "chatui/ChannelListDlg.h"
#include "chatui/ChannelPage.h"
#include "chatui/ChatAttention.h"
#include "chatui/ChatShell.h"
#include "chatui/OwnStylePrefix.h"
#include "chatui/PrivmsgDlg.h"
#include "chatui/ServerDlg.h"
#include "chatui/WindowPlacement.h"
#include "chatui/WindowSystem.h"

WxChatView::WxChatView(ChatShell& shell, const ServerEndpoints& endpoints, const std::string& logFolder)
    : shell_(shell), endpoints_(endpoints), chatLogs_(logFolder)
{
    // The socket hands what happens on the link straight to the session.
    ChatSocket::Handlers handlers;
    // The handlers look the session up when they are called. The socket is made before the session
    // and outlasts it in the destructor, so an event at either end finds null and is dropped.
    handlers.connected = [this] {
        if (ChatSession* chat = session_.get())
            chat->ChatConnected();
    };
    handlers.input = [this](std::string_view bytes) {
        if (ChatSession* chat = session_.get())
            chat->ChatInput(bytes);
    };
    handlers.lost = [this] {
        if (ChatSession* chat = session_.get())
            chat->ChatLost();
    };
    handlers.overflow = [this] {
        // The status window is checked too, because DestroyWindows() clears the pointer and
        // AppendToStatus() uses it without a check.
        if (ChatSession* chat = session_.get(); chat && statusWindow_)
            AppendToStatus("\r\n" + chat->ChatTimestamp() +
                               "Too many lines waiting to be sent: further lines were not sent.",
                           ChatStyle::Alert);
    };
    handlers.lookingUp = [this](const std::string& host) {
        if (ChatSession* chat = session_.get())
            chat->ChatLookingUp(host);
    };
    handlers.lookupFailed = [this](const std::string& host, bool timedOut) {
        if (ChatSession* chat = session_.get())
            chat->ChatLookupFailed(host, timedOut);
    };
    socket_ = std::make_unique<ChatSocket>(kSocketId, endpoints, std::move(handlers));
    // Runs once a second after ShowChatLinkState() or ShowReconnectWaiting() has started the
    // clock.
    linkClock_.Bind(wxEVT_TIMER, [this](wxTimerEvent&) {
        if (ChatSession* chat = session_.get())
            chat->Tick();
    });

    // No parent: the status window is a window of its own; the main window
    // owns it as an object and destroys it at shut-down.
    statusWindow_ = new ServerDlg(nullptr, this, 1, "Dialog", wxDefaultPosition, wxDefaultSize,
                                  shell.ShellWindow()->GetWindowStyleFlag());

    // A click on a notification brings its conversation to the front.
    attention_ = std::make_unique<ChatAttention>(shell, [this](const ChatNotice& notice, const std::string& token) {
        // The callback can come long after the notice was shown, so the conversation is looked up
        // again by name here instead of through a kept handle.
        ChatSession* chat = session_.get();
        if (!chat)
            return;
        if (notice.privateConversation) {
            chat->ShowPrivateWindow(notice.conversation);
            // The desktop lets the window come to the front with the
            // notification's token (GNOME's focus-stealing prevention
            // keeps it behind otherwise).
            if (const auto window = FindPrivateWindow(chat->PrivateWindows(), notice.conversation,
                                                    chat->Features().caseMapping))
                WindowSystem::UseActivationToken(*WindowOf(chat->PrivateWindows()[*window].window), token.c_str());
            return;
        }
        shell_.BringForward(token);
        // Names are compared by the server's own case mapping. If no channel entry matches any
        // more, the main window still comes forward, with its page unchanged.
        if (const auto entry = FindChannel(chat->JoinedChannels(), notice.conversation, chat->Features().caseMapping)) {
            const int index = shell_.ChatNotebook()->GetPageIndex(PageOf(chat->JoinedChannels()[*entry].page));
            if (index != wxNOT_FOUND)
                shell_.ChatNotebook()->SetSelection(static_cast<size_t>(index));
        }
    });

    // The notebook's page events and the idle time that writes out the logs
    // come to the main window; this object takes them from there.
    wxWindow* shellWindow = shell.ShellWindow();
    // The notebook's id limits the two page handlers to this notebook's events. Unbind() in the
    // destructor has to be given the same id, method and object to find them again.
    const int book = shell.ChatNotebook()->GetId();
    shellWindow->Bind(wxEVT_AUINOTEBOOK_PAGE_CLOSE, &WxChatView::OnPageClose, this, book);
    shellWindow->Bind(wxEVT_AUINOTEBOOK_PAGE_CHANGED, &WxChatView::OnPageChanged, this, book);
    shellWindow->Bind(wxEVT_IDLE, &WxChatView::OnIdle, this);

    // Made after the socket, which it is given by dereferencing socket_.
    session_ = std::make_unique<ChatSession>(*this, *socket_, *this);
    chatLogs_.OnFailure([this](const std::string& path, const std::string& reason) { shell_.SayFileFailure(path, reason); });
}

WxChatView::~WxChatView()
{
    // The main window and its notebook must still exist here. The handlers are taken off first, so
    // that no page or idle event reaches this object while it is being taken apart; the session
    // goes next, so that the socket's handlers find null while the socket closes.
    wxWindow* shellWindow = shell_.ShellWindow();
    const int book = shell_.ChatNotebook()->GetId();
    shellWindow->Unbind(wxEVT_AUINOTEBOOK_PAGE_CLOSE, &WxChatView::OnPageClose, this, book);
    shellWindow->Unbind(wxEVT_AUINOTEBOOK_PAGE_CHANGED, &WxChatView::OnPageChanged, this, book);
    shellWindow->Unbind(wxEVT_IDLE, &WxChatView::OnIdle, this);
    session_.reset();
    CloseSocket();
}

void WxChatView::DestroyWindows()
{
    // Destroy() sends no close event, so PrivateWindowClosing() is not called and the session's
    // list does not change during the loop.
    if (ChatSession* chat = session_.get()) {
        for (const PrivateWindow& w : chat->PrivateWindows())
            WindowOf(w.window)->Destroy();
    }
    if (statusWindow_) {
        statusWindow_->Destroy();
        // Cleared because other methods test these pointers to see whether the window is there.
        statusWindow_ = nullptr;
    }
    if (channelList_) {
        channelList_->Destroy();
        channelList_ = nullptr;
    }
}

void WxChatView::CloseSocket()
{
    // Stopping the clock ends the session's ticks as well.
    linkClock_.Stop();
    if (socket_)
        socket_->Destroy();
}

// The handle is the page's address as an integer, and PageOf() turns it back without any lookup or
// check. It must therefore not be used once the page has been destroyed. The pair for private
// windows below works in the same way.
PageHandle WxChatView::HandleOf(ChannelPage* page)
{
    return static_cast<PageHandle>(reinterpret_cast<std::uintptr_t>(page));
}

ChannelPage* WxChatView::PageOf(PageHandle page)
{
    return reinterpret_cast<ChannelPage*>(static_cast<std::uintptr_t>(page));
}

PrivateWindowHandle WxChatView::HandleOf(PrivmsgDlg* window)
{
    return static_cast<PrivateWindowHandle>(reinterpret_cast<std::uintptr_t>(window));
}

PrivmsgDlg* WxChatView::WindowOf(PrivateWindowHandle window)
{
    return reinterpret_cast<PrivmsgDlg*>(static_cast<std::uintptr_t>(window));
}

namespace {
// The same scheme for tree items: the handle carries the item's id pointer, and an invalid item,
// whose id is null, becomes 0.
UserItemHandle HandleOfItem(wxTreeItemId item)
{
    return static_cast<UserItemHandle>(reinterpret_cast<std::uintptr_t>(item.GetID()));
}
wxTreeItemId ItemOf(UserItemHandle item)
{
    return wxTreeItemId(reinterpret_cast<void*>(static_cast<std::uintptr_t>(item)));
}
}  // namespace

// Null when the notebook is empty or its current page is not a ChannelPage.
ChannelPage* WxChatView::CurrentPage() const
{
    return dynamic_cast<ChannelPage*>(shell_.ChatNotebook()->GetCurrentPage());
}

// Forgets the notification page before it goes. Both ways a page goes here, the user's close and
// DestroyPage(), pass through this.
void WxChatView::PageClosing(ChannelPage* page)
{
    if (page == notificationPage_)
        notificationPage_ = nullptr;
}

// Comes while the page still exists, so its name and kind can still be read for the session. The
// event is not vetoed, so the notebook then removes the page itself, and the handle passed here is
// dead soon after the call.
void WxChatView::OnPageClose(wxAuiNotebookEvent& event)
{
    wxAuiNotebook* book = shell_.ChatNotebook();
    auto* page = dynamic_cast<ChannelPage*>(book->GetPage(static_cast<size_t>(event.GetSelection())));
    if (page) {
        PageClosing(page);
        chatLogs_.Flush();
        session_->ChannelPageClosed(HandleOf(page), page->ChannelName(), page->IsNotification());
    }
    event.Skip();
}

void WxChatView::ShowReconnectWaiting(bool waiting)
{
    // False changes nothing here; the commands and the clock then follow ShowChatLinkState().
    if (!waiting)
        return;
    shell_.SetChatCommandsWaiting();
    // The session needs its ticks while it waits to reconnect, but ShowChatLinkState(false) stops
    // the clock. When both are called for a lost link, this call has to be the later one.
    if (!linkClock_.IsRunning())
        linkClock_.Start(1000);
}

void WxChatView::OnPageChanged(wxAuiNotebookEvent& event)
{
    if (auto* page = dynamic_cast<ChannelPage*>(shell_.ChatNotebook()->GetCurrentPage())) {
        // Kept before the counts are reset, so that the sum over all pages is made again only when
        // this page had a part in it.
        const bool hadMentions = page->SinceViewed().mentions > 0;
        page->SinceViewed() = {};
        ShowPageActivity(page);
        if (hadMentions)
            CountMentions();
    }
    if (!ScrollChannelPageToEnd(shell_.ChatNotebook()->GetCurrentPage()))
        event.Skip();
}

void WxChatView::ShowUserCounts()
{
    // Filling a channel with 500 users sets the flag 500 times, but the users are counted once, in
    // the next idle turn. The notification page gets an empty text instead of a count.
    userCountsDue_ = false;
    if (!session_)
        return;
    for (const ChannelEntry& entry : session_->JoinedChannels()) {
        ChannelPage* page = PageOf(entry.page);
        page->SetUserCountText(page->IsNotification() ? std::string() : UserCountText(CountUsers(entry)));
    }
}

void WxChatView::OnIdle(wxIdleEvent& event)
{
    // Every idle turn, so once a line in a busy channel: the paths are
    // looked at once a second only.
    if (userCountsDue_)
        ShowUserCounts();
    // Seconds of a steady clock, so that setting the computer's time forward or back does not
    // disturb the interval between checks.
    chatLogs_.WriteOut(std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count());
    // Lets other idle handlers, those of wx included, have the event too.
    event.Skip();
}

// --- the chat windows' requests ---

const UserSettings& WxChatView::Settings() const
{
    return shell_.Settings();
}

void WxChatView::LogChatText(const std::string& name, const std::string& piece)
{
    chatLogs_.Append(name, piece);
}

InputLineOutcome WxChatView::StatusInputEntered(const std::string& value)
{
    // Unlike the socket's handlers, the window requests from here on use the session without a
    // check. They count on coming between the end of the constructor and the start of the
    // destructor.
    return session_->StatusInputEntered(value);
}

InputLineOutcome WxChatView::PrivateInputEntered(PrivmsgDlg* window, const std::string& value)
{
    // The window's nickname goes along with the handle, so the session gets the peer as the title
    // shows him.
    return session_->PrivateInputEntered(HandleOf(window), window->GetNickname(), value);
}

InputLineOutcome WxChatView::ChannelInputEntered(ChannelPage* page, const std::string& value)
{
    return session_->ChannelInputEntered(HandleOf(page), page->ChannelName(), page->IsNotification(), value);
}

void WxChatView::PrivateChatRequested(ChannelPage* page, wxTreeItemId item)
{
    session_->PrivateChatRequested(HandleOf(page), HandleOfItem(item));
}

void WxChatView::IgnoreRequested(ChannelPage* page, wxTreeItemId item, bool ignore)
{
    session_->IgnoreRequested(HandleOf(page), HandleOfItem(item), ignore);
}

bool WxChatView::UserIgnored(ChannelPage* page, wxTreeItemId item)
{
    return session_->UserIgnored(HandleOf(page), HandleOfItem(item));
}

void WxChatView::PrivateWindowClosing(PrivmsgDlg* window)
{
    // PrivmsgDlg calls this before it destroys itself, so the handle still points to a living
    // window during the call. The flush comes last and so also covers text logged while the
    // session is being told.
    session_->PrivateWindowClosed(HandleOf(window));
    chatLogs_.Flush();
}

void WxChatView::ChannelRowActivated(const std::string& channel)
{
    session_->ChannelRowActivated(channel);
}

void WxChatView::ChannelListClosing(ChannelListDlg* dlg)
{
    // Compared first, so that a late close of an earlier list window cannot clear the pointer to a
    // newer one. Once it is null, OpenChannelList() makes a new window.
    if (dlg == channelList_)
        channelList_ = nullptr;
}

// --- the chat link ---

void WxChatView::ShowChatLinkState(bool connectingOrConnected)
{
    shell_.SetChatCommandsConnected(connectingOrConnected);
    // A running clock is left alone, because Start() would begin its second again and push the
    // next tick back.
    if (connectingOrConnected && !linkClock_.IsRunning())
        linkClock_.Start(1000);
    else if (!connectingOrConnected)
        linkClock_.Stop();
}

// --- settings ---

std::string WxChatView::Nickname() const
{
    return shell_.Settings().Nickname;
}

void WxChatView::SetNickname(const std::string& nickname)
{
    // Changes the settings held by the shell; SaveUserSettings() is a separate request.
    shell_.Settings().Nickname = nickname;
}

void WxChatView::SaveUserSettings()
{
    shell_.SaveUserSettings();
}

std::string WxChatView::OwnStylePrefix() const
{
    // The leading :: picks the free function. Without it the name would mean this member, which
    // takes no argument.
    return ::OwnStylePrefix(shell_.Settings());
}

void WxChatView::ShowOptionsDialog()
{
    shell_.ShowOptions();
}

// --- status window and notebook ---

void WxChatView::AppendToStatus(const std::string& text, ChatStyle style)
{
    // Needs the status window, so it must not be called after DestroyWindows().
    statusWindow_->AppendChatText(text, style);
}

bool WxChatView::HasCurrentPage() const
{
    return CurrentPage() != nullptr;
}

void WxChatView::AppendToCurrentPage(const std::string& text, ChatStyle style)
{
    if (ChannelPage* page = CurrentPage())
        page->AppendChatText(text, style);
}

PageHandle WxChatView::CreateNotificationPage()
{
    // The notebook is the page's parent and deletes it; the pointer kept in notificationPage_ is a
    // plain reference that PageClosing() clears. The new page is selected, but unlike a channel's
    // page it does not take the keyboard focus.
    auto* page = new ChannelPage(shell_.ChatNotebook(), this, "Notification");
    shell_.ChatNotebook()->AddPage(page, "Notification", true);
    page->SetNotification(true);
    notificationPage_ = page;
    return HandleOf(page);
}

PageHandle WxChatView::CreateChannelPage(const std::string& name)
{
    // The page keeps the name as bytes, the form in which the session is given it back; the
    // caption alone is converted for display.
    auto* page = new ChannelPage(shell_.ChatNotebook(), this, name);
    shell_.ChatNotebook()->AddPage(page, BytesToWx(name), true);
    // The user has just joined it: what he types next is for the channel.
    page->CommandEdit()->SetFocus();
    return HandleOf(page);
}

void WxChatView::RenameChannelPage(PageHandle handle, const std::string& name)
{
    ChannelPage* page = PageOf(handle);
    page->SetChannelName(name);
    ShowPageCaption(page);
}

// A joined channel shows as "#wx", one that is not joined as "(#wx)". The caption depends on both
// the name and the joined state, so it is written again after a change of either. A page that is
// not in the notebook is passed over.
void WxChatView::ShowPageCaption(ChannelPage* page)
{
    wxAuiNotebook* book = shell_.ChatNotebook();
    const int index = book->GetPageIndex(page);
    if (index == wxNOT_FOUND)
        return;
    const std::string& name = page->ChannelName();
    book->SetPageText(static_cast<size_t>(index), BytesToWx(page->Joined() ? name : "(" + name + ")"));
}

namespace {

// A small round mark for a tab.
wxBitmap ActivityMark(const wxColour& colour)
{
    wxBitmap mark(10, 10);
    wxMemoryDC dc(mark);
    // White is the colour the mask takes out below, so the tab shows through around the circle.
    // The mark's own colour must therefore not be white.
    dc.SetBackground(*wxWHITE_BRUSH);
    dc.Clear();
    dc.SetPen(wxPen(colour));
    dc.SetBrush(wxBrush(colour));
    // Centre 5 and radius 4 reach from 1 to 9, which fits the 10 pixels without cutting the edge.
    dc.DrawCircle(5, 5, 4);
    // The bitmap has to be released by the drawing context before the mask is made from it.
    dc.SelectObject(wxNullBitmap);
    // The bitmap takes ownership of the mask.
    mark.SetMask(new wxMask(mark, *wxWHITE));
    return mark;
}

}  // namespace

void WxChatView::SaveIgnoredNicks(const std::string& encoded)
{
    shell_.SaveIgnoredNicks(encoded);
}

void WxChatView::PageActivity(PageHandle handle, bool mention)
{
    ChannelPage* page = PageOf(handle);
    wxAuiNotebook* book = shell_.ChatNotebook();
    // The page in view gathers no counts and so gets no mark, even while the main window is
    // inactive.
    if (book->GetCurrentPage() == page)
        return;
    ChannelPage::Activity& activity = page->SinceViewed();
    // A copy of the counts before this message, to tell below whether the mark has to change.
    const ChannelPage::Activity before = activity;
    ++activity.messages;
    if (mention) {
        ++activity.mentions;
        CountMentions();
        // The desktop notification speaks for an inactive window; an active
        // one showing another page asks for a look as private windows do.
        // (The GTK port yields the active event loop inside the request and
        // crashes without one.)
        if (auto* frame = dynamic_cast<wxTopLevelWindow*>(shell_.ShellWindow());
            frame && shell_.ShellActive() && wxEventLoopBase::GetActive())
            frame->RequestUserAttention(wxUSER_ATTENTION_INFO);
    }
    // The mark changes at two moments: the first message and the first mention. With 5 messages
    // counted, a sixth plain one leaves the tab alone, while a mention turns its mark from blue to
    // red.
    if (before.messages == 0 || (mention && before.mentions == 0))
        ShowPageActivity(page);
}

void WxChatView::ShowPageActivity(ChannelPage* page)
{
    // Made at the first call, when the toolkit is running, and then shared by the tabs.
    static const wxBitmap messages = ActivityMark(wxColour(40, 90, 200));
    static const wxBitmap mentions = ActivityMark(wxColour(220, 30, 30));
    wxAuiNotebook* book = shell_.ChatNotebook();
    const int index = book->GetPageIndex(page);
    if (index == wxNOT_FOUND)
        return;
    const ChannelPage::Activity& activity = page->SinceViewed();
    // A mention outranks plain messages. With both counts at 0, as after the page was viewed, the
    // empty bitmap takes the mark away.
    book->SetPageBitmap(static_cast<size_t>(index), activity.mentions > 0   ? mentions
                                                    : activity.messages > 0 ? messages
                                                                            : wxNullBitmap);
}

// Adds the counts up afresh instead of keeping a running total, so a page that has been viewed or
// removed drops out by itself at the next count.
void WxChatView::CountMentions()
{
    std::size_t mentions = 0;
    wxAuiNotebook* book = shell_.ChatNotebook();
    for (size_t i = 0; i < book->GetPageCount(); ++i)
        if (auto* page = dynamic_cast<ChannelPage*>(book->GetPage(i)))
            mentions += page->SinceViewed().mentions;
    attention_->SetMentions(mentions);
}

void WxChatView::ShowPageJoined(PageHandle handle, bool joined)
{
    ChannelPage* page = PageOf(handle);
    page->ShowJoined(joined);
    ShowPageCaption(page);
}

void WxChatView::AppendToPage(PageHandle page, const std::string& text, ChatStyle style)
{
    PageOf(page)->AppendChatText(text, style);
}

void WxChatView::DestroyPage(PageHandle handle)
{
    ChannelPage* page = PageOf(handle);
    // Needed here because DeletePage() sends no page-close event: OnPageClose() does not run, and
    // the session is not told of a removal it asked for itself.
    PageClosing(page);
    wxAuiNotebook* book = shell_.ChatNotebook();
    int index = book->GetPageIndex(page);
    if (index != wxNOT_FOUND)
        book->DeletePage(static_cast<size_t>(index));
}

// --- user lists ---

UserItemHandle WxChatView::AddUserItem(PageHandle page, const std::string& text)
{
    // The methods that change a user list just set this flag; OnIdle() then has the counts shown.
    userCountsDue_ = true;
    return HandleOfItem(PageOf(page)->AddUserLine(text));
}

void WxChatView::SetUserItemText(PageHandle page, UserItemHandle item, const std::string& text)
{
    userCountsDue_ = true;
    PageOf(page)->SetUserLineText(ItemOf(item), text);
}

void WxChatView::DeleteUserItem(PageHandle page, UserItemHandle item)
{
    userCountsDue_ = true;
    PageOf(page)->DeleteUserLine(ItemOf(item));
}

void WxChatView::DeleteAllUserItems(PageHandle page)
{
    userCountsDue_ = true;
    PageOf(page)->DeleteAllUserLines();
}

// --- private windows ---

PrivateWindowHandle WxChatView::CreatePrivateWindow(const std::string& nick, bool minimised)
{
    auto* window = new PrivmsgDlg(this);
    // Size and place are settled before Show(), so the window does not appear elsewhere first and
    // then jump.
    CentreOnMonitorOf(*window, *shell_.ShellWindow());
    window->SetIcon(shell_.ClientIcon());
    window->SetNickname(nick);
    attention_->WatchPrivateWindow(window);
    // Asked for before Show(), so that the window opens minimised instead of appearing in full
    // first.
    if (minimised)
        window->Iconize(true);
    window->Show();
    return HandleOf(window);
}

void WxChatView::RaisePrivateWindow(PrivateWindowHandle window)
{
    WindowOf(window)->Raise();
}

void WxChatView::ShowPrivateWindow(PrivateWindowHandle handle)
{
    // Unlike RaisePrivateWindow(), this also restores a minimised window, and does so before
    // raising it.
    PrivmsgDlg* window = WindowOf(handle);
    if (window->IsIconized())
        window->Iconize(false);
    window->Raise();
}

void WxChatView::RenamePrivateWindow(PrivateWindowHandle window, const std::string& nick)
{
    WindowOf(window)->SetNickname(nick);
}

void WxChatView::AppendToPrivate(PrivateWindowHandle window, const std::string& text, ChatStyle style,
                                  bool attention)
{
    // The flag serves twice: the window itself asks for attention when it is not active, and the
    // line is then reported to attention_.
    WindowOf(window)->AppendChatText(text, style, attention);
    if (attention)
        attention_->PrivateLineArrived(WindowOf(window));
}

void WxChatView::ChatMessageArrived(const std::string& sender, const std::string& target, const std::string& text,
                                     bool action)
{
    // Whether the user has the message's window in front of him. For a channel that is the main
    // window, whichever page it shows. For a message to the user himself it is the sender's
    // private window, and without such a window the answer is false.
    bool active = shell_.ShellActive();
    if (ChatSession* chat = session_.get(); chat && !chat->Features().IsChannel(target)) {
        const auto found = FindPrivateWindow(chat->PrivateWindows(), sender, chat->Features().caseMapping);
        active = found && WindowOf(chat->PrivateWindows()[*found].window)->IsActive();
    }
    attention_->MessageArrived(sender, target, text, action, active, session_ ? session_->CurrentNick() : std::string());
}

// --- the channel list window ---

bool WxChatView::IsChannelListOpen() const
{
    return channelList_ != nullptr;
}

void WxChatView::OpenChannelList()
{
    // One list window at a time: a second call neither opens nor raises anything, as raising is
    // left to RaiseChannelList().
    if (channelList_)
        return;
    channelList_ = new ChannelListDlg(this);
    CentreOnMonitorOf(*channelList_, *shell_.ShellWindow());
    channelList_->Show();
}

void WxChatView::AddChannelRow(const std::string& channel, const std::string& users, const std::string& topic)
{
    // Rows can still arrive after the user has closed the list; they are dropped.
    if (channelList_)
        channelList_->AddChannelRow(channel, users, topic);
}

void WxChatView::ClearChannelRows()
{
    if (channelList_)
        channelList_->ClearChannelRows();
}

void WxChatView::RaiseChannelList()
{
    if (channelList_)
        channelList_->Raise();
}

// --- modal prompts ---

std::optional<std::string> WxChatView::AskText(const std::string& caption, const std::string& message)
{
    // No value means the user cancelled, while an empty string means he confirmed an empty line.
    // The modal loop goes on handling events, so clock ticks can reach the session before this
    // returns.
    wxTextEntryDialog dlg(shell_.ShellWindow(), BytesToWx(message), BytesToWx(caption), "", wxOK | wxCANCEL | wxCENTRE);
    if (dlg.ShowModal() != wxID_OK)
        return std::nullopt;
    return WxToBytes(dlg.GetValue());
}

void WxChatView::ShowError(const std::string& text)
{
    // Also modal: the caller goes on after the user has closed the box.
    wxMessageBox(BytesToWx(text), "Error", wxOK | wxICON_EXCLAMATION, shell_.ShellWindow());
}

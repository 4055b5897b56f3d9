/*
 * Turns received chat messages into desktop notifications, and private lines into an unread count
 * in the tray tooltip. The two paths are separate: notifications are kept by conversation name in
 * a map until they are replaced, clicked or dismissed, while unread marks are kept by window and
 * cleared when that window is activated or closed. A private window must be watched for its marks
 * to be cleared here.
 */
#include "app/ChatAttention.h"

#include "app/TaskbarIcon.h"
#include "app/VandorClientFrm.h"
#include "chatui/PrivmsgDlg.h"

namespace {

wxString FromUtf8(const std::string& text)
{
    return wxString::FromUTF8(text.data(), text.size());
}

// The address serves only as a key. A dialog pointer and an event's object both convert to
// wxObject first, so the same window gives the same key.
std::uintptr_t KeyOf(const wxObject* window)
{
    return reinterpret_cast<std::uintptr_t>(window);
}

}  // namespace

ChatAttention::ChatAttention(VandorClientFrm& frame, std::function<void(const ChatNotice&)> showConversation)
    : frame_(frame), showConversation_(std::move(showConversation))
{
}

ChatAttention::~ChatAttention()
{
    for (auto& [conversation, shown] : shown_)
        shown.message->Close();
}

void ChatAttention::MessageArrived(const std::string& sender, const std::string& target, const std::string& text,
                                   bool action, bool active)
{
    ReceivedChatMessage message;
    message.sender = sender;
    message.target = target;
    message.text = text;
    message.action = action;
    const std::string& own = frame_.CurrentNick();
    message.ownNick = own;
    message.conversationActive = active;
    // The throttle is asked only about messages that earn a notice, so the others never reach it.
    const std::optional<ChatNotice> notice = NoticeFor(message);
    if (!notice || !throttle_.Allow(notice->conversation, NoticeThrottle::Clock::now()))
        return;

    // The conversation's own older notice goes first, so replacing it at the limit pushes out no
    // other. For a new conversation with 16 held, the first in name order is dropped, not the
    // oldest, and the new one makes 16 again.
    shown_.erase(notice->conversation);
    if (shown_.size() >= kMaxShown)
        shown_.erase(shown_.begin());

    auto msg = std::make_unique<wxNotificationMessage>(FromUtf8(notice->title), FromUtf8(notice->body), &frame_);
    msg->SetIcon(frame_.ClientIcon());
    msg->Bind(wxEVT_NOTIFICATION_MESSAGE_CLICK, &ChatAttention::OnNoticeClick, this);
    msg->Bind(wxEVT_NOTIFICATION_MESSAGE_DISMISSED, &ChatAttention::OnNoticeDismissed, this);
    msg->Show(wxNotificationMessage::Timeout_Auto);
    shown_[notice->conversation] = Shown{std::move(msg), *notice};
}

void ChatAttention::WatchPrivateWindow(PrivmsgDlg* window)
{
    window->Bind(wxEVT_ACTIVATE, &ChatAttention::OnPrivateActivate, this);
    window->Bind(wxEVT_CLOSE_WINDOW, &ChatAttention::OnPrivateClose, this);
}

void ChatAttention::PrivateLineArrived(PrivmsgDlg* window)
{
    if (window->IsActive())
        return;
    unread_.MarkUnread(KeyOf(window));
    UpdateTray();
}

void ChatAttention::OnPrivateActivate(wxActivateEvent& event)
{
    // Losing activation arrives here too and must not mark anything as read.
    if (event.GetActive()) {
        unread_.MarkRead(KeyOf(event.GetEventObject()));
        UpdateTray();
    }
    event.Skip();
}

void ChatAttention::OnPrivateClose(wxCloseEvent& event)
{
    // Without this the count would keep a window that can no longer be activated.
    unread_.MarkRead(KeyOf(event.GetEventObject()));
    UpdateTray();
    event.Skip();  // the window's own close handling follows
}

void ChatAttention::OnNoticeClick(wxCommandEvent& event)
{
    for (auto it = shown_.begin(); it != shown_.end(); ++it) {
        if (it->second.message.get() != event.GetEventObject())
            continue;
        // Copied before the erase below destroys the entry, because the callback still needs it.
        const ChatNotice notice = it->second.notice;
        // The message object is the one sending this event: it is let go
        // once the event is over.
        wxNotificationMessage* message = it->second.message.release();
        shown_.erase(it);
        CallAfter([message] { delete message; });
        if (showConversation_)
            showConversation_(notice);
        return;
    }
}

void ChatAttention::OnNoticeDismissed(wxCommandEvent& event)
{
    for (auto it = shown_.begin(); it != shown_.end(); ++it) {
        if (it->second.message.get() == event.GetEventObject()) {
            wxNotificationMessage* message = it->second.message.release();
            // Ownership was released just above, so the erase removes the entry without deleting
            // the sender of the running event.
            shown_.erase(it);
            CallAfter([message] { delete message; });
            return;
        }
    }
}

void ChatAttention::UpdateTray()
{
    if (TaskbarIcon* tray = frame_.TrayIcon())
        tray->SetIcon(frame_.ClientIcon(), FromUtf8(UnreadTooltip(unread_.Count())));
}

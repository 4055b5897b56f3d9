/*
 * Turns incoming chat messages into desktop notifications, and unread private windows into a tray
 * tooltip. A message passes the notice decision and two limiters, then becomes a notification held
 * in shown_ under its conversation, at most one for a conversation. Clicks and closings come back
 * through CallAfter and must match both conversation and serial number before they touch shown_.
 * Separately, activating or closing a watched private window clears its unread mark, after which
 * the tooltip is worked out again.
 */
#include "chatui/ChatAttention.h"

#include "base/WxTextBytes.h"
#include "chatui/ChatShell.h"
#include "chatui/PrivmsgDlg.h"

namespace {

wxString FromUtf8(const std::string& text)
{
    return BytesToWx(text);
}

// The address is taken as a wxObject pointer so that a PrivmsgDlg and the event object it sends
// yield the same key.
std::uintptr_t KeyOf(const wxObject* window)
{
    return reinterpret_cast<std::uintptr_t>(window);
}

}  // namespace

ChatAttention::ChatAttention(ChatShell& shell, ShowConversation showConversation)
    : shell_(shell), showConversation_(std::move(showConversation))
{
}

ChatAttention::~ChatAttention() = default;

void ChatAttention::MessageArrived(const std::string& sender, const std::string& target, const std::string& text,
                                   bool action, bool active, const std::string& ownNick)
{
    ReceivedChatMessage message;
    message.sender = sender;
    message.target = target;
    message.text = text;
    message.action = action;
    message.ownNick = ownNick;
    message.conversationActive = active;
    const std::optional<ChatNotice> notice = NoticeFor(message);
    // Tested left to right: a message that earns no notice is put to neither limiter, and one the
    // conversation's throttle refuses is not put to the shared rate.
    if (!notice || !throttle_.Allow(notice->conversation, NoticeThrottle::Clock::now()) ||
        !rate_.Allow(NoticeRate::Clock::now()))
        return;

    // A newer notification of a conversation takes the older one's place.
    shown_.erase(notice->conversation);
    // The replaced entry is already gone here, so with 16 held a repeat from one of them leaves 15
    // and evicts nothing; a new conversation evicts the entry whose key sorts first.
    if (shown_.size() >= kMaxShown)
        shown_.erase(shown_.begin());

    // The service's callbacks come from inside the notification object:
    // what they do (which may let go of it) waits until they have returned.
    const unsigned serial = ++nextSerial_;
    const std::string conversation = notice->conversation;
    auto notification = std::make_unique<DesktopNotification>(
        notice->title, notice->body,
        [this, conversation, serial](const std::string& token) {
            CallAfter([=, this] { NoticeClicked(conversation, serial, token); });
        },
        [this, conversation, serial] { CallAfter([=, this] { NoticeGone(conversation, serial); }); },
        [this, alive = std::weak_ptr<bool>(alive_)](const std::string& reason) {
            // The weak pointer expires with alive_, so a failure heard after destruction stops
            // here, before CallAfter would use a dead object.
            if (alive.lock())
                CallAfter([=, this] { NoticeFailed(reason); });
        });
    if (!notification->Show()) {
        NoticeFailed("the notification service cannot be reached");
        return;
    }
    shown_[conversation] = Shown{std::move(notification), *notice, serial};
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
    if (event.GetActive()) {
        unread_.MarkRead(KeyOf(event.GetEventObject()));
        UpdateTray();
    }
    event.Skip();
}

void ChatAttention::OnPrivateClose(wxCloseEvent& event)
{
    // A closed window gets no further activation to clear its mark, which would stay in the count.
    unread_.MarkRead(KeyOf(event.GetEventObject()));
    UpdateTray();
    event.Skip();  // the window's own close handling follows
}

void ChatAttention::NoticeClicked(const std::string& conversation, unsigned serial,
                                  const std::string& activationToken)
{
    const auto it = shown_.find(conversation);
    if (it == shown_.end() || it->second.serial != serial)
        return;
    // Copied first, because erasing the entry destroys the notice that showConversation_ still
    // needs.
    const ChatNotice notice = it->second.notice;
    shown_.erase(it);
    if (showConversation_)
        showConversation_(notice, activationToken);
}

void ChatAttention::NoticeGone(const std::string& conversation, unsigned serial)
{
    const auto it = shown_.find(conversation);
    if (it != shown_.end() && it->second.serial == serial)
        shown_.erase(it);
}

void ChatAttention::NoticeFailed(const std::string& reason)
{
    if (rate_.Failed(NoticeRate::Clock::now()))
        shell_.SayInStatusWindow("Desktop notifications cannot be shown: " + reason + ".");
}

void ChatAttention::UpdateTray()
{
    const std::string tooltip = UnreadTooltip(unread_.Count(), mentions_);
    if (tooltip == trayTooltip_)
        return;
    trayTooltip_ = tooltip;
    shell_.ShowTrayTooltip(FromUtf8(tooltip));
}

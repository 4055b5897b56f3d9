#pragma once
// Telling the user about chat outside the window they are looking at: a
// desktop notification (DesktopNotification) for a private message or a channel line naming the
// user, and the tray icon's tooltip with the number of private conversations
// not yet seen. ChatNotices decides; this class shows and follows clicks.
#include <wx/event.h>

#include <functional>
#include <map>
#include <memory>
#include <string>

#include "chatui/ChatNotices.h"
#include "chatui/DesktopNotification.h"

class ChatShell;
class PrivmsgDlg;

class ChatAttention : public wxEvtHandler {
public:
    // `showConversation` brings the notice's conversation to the front when
    // the user clicks the notification, with the service's token for that.
    using ShowConversation = std::function<void(const ChatNotice&, const std::string& activationToken)>;
    ChatAttention(ChatShell& shell, ShowConversation showConversation);
    ~ChatAttention() override;

    // A received message (ChatView::ChatMessageArrived); `active` tells
    // whether the conversation's window is the active window, `ownNick` is
    // the user's nickname on the link.
    void MessageArrived(const std::string& sender, const std::string& target, const std::string& text,
                        bool action, bool active, const std::string& ownNick);

    // A private window is new: its activation and closing are followed.
    void WatchPrivateWindow(PrivmsgDlg* window);
    // A line that asks for attention reached a private window.
    void PrivateLineArrived(PrivmsgDlg* window);

    // How long a conversation stays quiet after a notification.
    void SetNoticeGap(NoticeThrottle::Clock::duration gap) { throttle_ = NoticeThrottle(gap); }
    // How many notifications may go out in a while, all conversations together.
    void SetNoticeRate(NoticeRate::Limits limits) { rate_ = NoticeRate(limits); }

    std::size_t UnreadCount() const { return unread_.Count(); }
    // Mentions on channel pages not looked at since, for the tray's tooltip.
    void SetMentions(std::size_t mentions)
    {
        mentions_ = mentions;
        UpdateTray();
    }
    // The tooltip last given to the tray icon (kept also while there is no tray).
    const std::string& TrayTooltip() const { return trayTooltip_; }
    // Notifications still open, by conversation.
    std::size_t OpenNotices() const { return shown_.size(); }

private:
    void OnPrivateActivate(wxActivateEvent& event);
    void OnPrivateClose(wxCloseEvent& event);
    void NoticeClicked(const std::string& conversation, unsigned serial, const std::string& activationToken);
    void NoticeGone(const std::string& conversation, unsigned serial);
    void NoticeFailed(const std::string& reason);
    void UpdateTray();

    struct Shown {
        std::unique_ptr<DesktopNotification> notification;
        ChatNotice notice;
        unsigned serial = 0;  // tells a replaced notification's late callbacks apart
    };
    // Older notifications of a conversation are replaced by newer ones, and
    // no more than this many are held at once.
    static constexpr std::size_t kMaxShown = 16;

    ChatShell& shell_;
    ShowConversation showConversation_;
    NoticeThrottle throttle_;
    NoticeRate rate_;
    // Failures may be heard after this object is gone.
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
    UnreadConversations unread_;
    std::map<std::string, Shown> shown_;
    std::string trayTooltip_;
    std::size_t mentions_ = 0;
    unsigned nextSerial_ = 0;
};

#pragma once
// Telling the user about chat outside the window they are looking at: a
// desktop notification (the desktop's notification service, through
// wxNotificationMessage) for a private message or a channel line naming the
// user, and the tray icon's tooltip with the number of private conversations
// not yet seen. ChatNotices decides; this class shows and follows clicks.
#include <wx/event.h>
#include <wx/notifmsg.h>

#include <functional>
#include <map>
#include <memory>
#include <string>

#include "chatui/ChatNotices.h"

class VandorClientFrm;
class PrivmsgDlg;

class ChatAttention : public wxEvtHandler {
public:
    // `showConversation` brings the notice's conversation to the front when
    // the user clicks the notification.
    ChatAttention(VandorClientFrm& frame, std::function<void(const ChatNotice&)> showConversation);
    ~ChatAttention() override;

    // A received message (ChatView::ChatMessageArrived); `active` tells
    // whether the conversation's window is the active window.
    void MessageArrived(const std::string& sender, const std::string& target, const std::string& text,
                        bool action, bool active);

    // A private window is new: its activation and closing are followed.
    void WatchPrivateWindow(PrivmsgDlg* window);
    // A line that asks for attention reached a private window.
    void PrivateLineArrived(PrivmsgDlg* window);

    std::size_t UnreadCount() const { return unread_.Count(); }
    // Notifications still open, by conversation.
    std::size_t OpenNotices() const { return shown_.size(); }

private:
    void OnPrivateActivate(wxActivateEvent& event);
    void OnPrivateClose(wxCloseEvent& event);
    void OnNoticeClick(wxCommandEvent& event);
    void OnNoticeDismissed(wxCommandEvent& event);
    void UpdateTray();

    struct Shown {
        std::unique_ptr<wxNotificationMessage> message;
        ChatNotice notice;
    };
    // Older notifications of a conversation are replaced by newer ones, and
    // no more than this many are held at once.
    static constexpr std::size_t kMaxShown = 16;

    VandorClientFrm& frame_;
    std::function<void(const ChatNotice&)> showConversation_;
    NoticeThrottle throttle_;
    UnreadConversations unread_;
    std::map<std::string, Shown> shown_;
};

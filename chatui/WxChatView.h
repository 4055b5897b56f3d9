#pragma once
// The chat's window side: the chat session, its socket and the chat logs,
// and the protocol's view of the program: the chat windows (the status
// window, the notebook's pages, the private windows and the channel list
// window) and the settings. It turns the protocol's window-level operations
// into wx calls and the windows' requests into session calls, keeps track of
// the free-standing windows, and hands the socket's events to the session.
// What it needs of the main window it asks of a ChatShell.
#include <wx/aui/auibook.h>
#include <wx/event.h>
#include <wx/socket.h>
#include <wx/timer.h>

#include <memory>
#include <string_view>
#include <vector>

#include "base/ServerEndpoints.h"
#include "chat/ChatSettings.h"
#include "chat/ChatView.h"
#include "chatui/ChatLog.h"
#include "chatui/ChatSocket.h"
#include "chatui/ChatWindowHost.h"

class ChatShell;
class ServerDlg;
class ChannelPage;
class ChannelListDlg;
class PrivmsgDlg;
class ChatAttention;
class ChatSession;

class WxChatView : public wxEvtHandler, public ChatView, public ChatSettings, public ChatWindowHost {
public:
    // The id the chat socket's notifications carry.
    static constexpr int kSocketId = 1002;

    // The chat logs are kept in logFolder.
    WxChatView(ChatShell& shell, const ServerEndpoints& endpoints, const std::string& logFolder);
    ~WxChatView() override;

    // The session these windows serve; it lives as long as this object.
    ChatSession& Session() const { return *session_; }

    // Created hidden with the main window; lives as long as it does.
    ServerDlg* StatusWindow() const { return statusWindow_; }
    ChannelListDlg* ChannelList() const { return channelList_; }
    const ChatSocket& Socket() const { return *socket_; }
    // The chat link, for the session.
    ChatLinkPort& Link() { return *socket_; }
    ChannelPage* CurrentPage() const;
    ChannelPage* NotificationPage() const { return notificationPage_; }
    // Desktop notifications and the tray's count of unread conversations.
    ChatAttention* Attention() const { return attention_.get(); }

    // Shut-down: private windows in list order, the status window and the
    // channel list window; then the chat logs; then, separately, the socket.
    void DestroyWindows();
    void CloseLogs() { chatLogs_.CloseAll(); }
    void CloseSocket();

    static PageHandle HandleOf(ChannelPage* page);
    static ChannelPage* PageOf(PageHandle page);
    static PrivateWindowHandle HandleOf(PrivmsgDlg* window);
    static PrivmsgDlg* WindowOf(PrivateWindowHandle window);

    // ChatWindowHost.
    const UserSettings& Settings() const override;
    void LogChatText(const std::string& name, const std::string& piece) override;
    InputLineOutcome StatusInputEntered(const std::string& value) override;
    InputLineOutcome PrivateInputEntered(PrivmsgDlg* window, const std::string& value) override;
    InputLineOutcome ChannelInputEntered(ChannelPage* page, const std::string& value) override;
    void PrivateChatRequested(ChannelPage* page, wxTreeItemId item) override;
    void IgnoreRequested(ChannelPage* page, wxTreeItemId item, bool ignore) override;
    bool UserIgnored(ChannelPage* page, wxTreeItemId item) override;
    void PrivateWindowClosing(PrivmsgDlg* window) override;
    void ChannelRowActivated(const std::string& channel) override;
    void ChannelListClosing(ChannelListDlg* window) override;

    // ChatSettings.
    std::string Nickname() const override;
    void SetNickname(const std::string& nickname) override;
    void SaveUserSettings() override;
    std::string OwnStylePrefix() const override;
    void SaveIgnoredNicks(const std::string& encoded) override;

    // ChatView.
    void ShowChatLinkState(bool connectingOrConnected) override;
    void ShowReconnectWaiting(bool waiting) override;
    void ShowPageJoined(PageHandle page, bool joined) override;
    void PageActivity(PageHandle page, bool mention) override;
    void ShowOptionsDialog() override;
    void AppendToStatus(const std::string& text, ChatStyle style) override;
    bool HasCurrentPage() const override;
    void AppendToCurrentPage(const std::string& text, ChatStyle style) override;
    PageHandle CreateNotificationPage() override;
    PageHandle CreateChannelPage(const std::string& name) override;
    void RenameChannelPage(PageHandle page, const std::string& name) override;
    void AppendToPage(PageHandle page, const std::string& text, ChatStyle style) override;
    void DestroyPage(PageHandle page) override;
    UserItemHandle AddUserItem(PageHandle page, const std::string& text) override;
    void SetUserItemText(PageHandle page, UserItemHandle item, const std::string& text) override;
    void DeleteUserItem(PageHandle page, UserItemHandle item) override;
    void DeleteAllUserItems(PageHandle page) override;
    PrivateWindowHandle CreatePrivateWindow(const std::string& nick, bool minimised) override;
    void RaisePrivateWindow(PrivateWindowHandle window) override;
    void ShowPrivateWindow(PrivateWindowHandle window) override;
    void RenamePrivateWindow(PrivateWindowHandle window, const std::string& nick) override;
    void AppendToPrivate(PrivateWindowHandle window, const std::string& text, ChatStyle style,
                         bool attention) override;
    void ChatMessageArrived(const std::string& sender, const std::string& target, const std::string& text,
                            bool action) override;
    bool IsChannelListOpen() const override;
    void OpenChannelList() override;
    void AddChannelRow(const std::string& channel, const std::string& users, const std::string& topic) override;
    void ClearChannelRows() override;
    void RaiseChannelList() override;
    std::optional<std::string> AskText(const std::string& caption, const std::string& message) override;
    void ShowError(const std::string& text) override;

private:
    // The tab caption: the name, in brackets while the channel is not joined.
    void ShowPageCaption(ChannelPage* page);
    // The tab's mark: none, new messages, or mentions (stronger).
    void ShowPageActivity(ChannelPage* page);
    // The mentions of every page, for the tray.
    void CountMentions();
    void PageClosing(ChannelPage* page);
    void OnPageClose(wxAuiNotebookEvent& event);
    void OnPageChanged(wxAuiNotebookEvent& event);
    void OnIdle(wxIdleEvent& event);
    // Writes each channel's user count above its user list. The user lines
    // change before the session's records do, so this runs when the loop
    // goes idle after a change.
    void ShowUserCounts();

    ChatShell& shell_;
    ServerEndpoints endpoints_;
    std::unique_ptr<ChatSocket> socket_;
    ServerDlg* statusWindow_ = nullptr;
    ChannelPage* notificationPage_ = nullptr;
    ChannelListDlg* channelList_ = nullptr;
    std::unique_ptr<ChatAttention> attention_;
    bool userCountsDue_ = false;
    ChatLogFiles chatLogs_;  // written out when the loop goes idle
    // Runs while the link is up or being opened, or a connect waits for its
    // time, so that the session can look at the clock (the registration
    // time-out, the next connect).
    wxTimer linkClock_;
    // Made last and gone first: it holds the view, the link and the settings.
    std::unique_ptr<ChatSession> session_;
};

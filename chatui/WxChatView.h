#pragma once
// The chat protocol's view of the program: the chat windows (the status
// window, the notebook's pages, the private windows and the channel list
// window) and the settings. It turns the protocol's window-level operations
// into wx calls, keeps track of the free-standing windows that the main
// window owns, and owns the chat socket, whose events it hands to the
// session.
#include <wx/socket.h>
#include <wx/timer.h>

#include <memory>
#include <string_view>
#include <vector>

#include "base/ServerEndpoints.h"
#include "chat/ChatSettings.h"
#include "chat/ChatView.h"
#include "chatui/ChatSocket.h"

class ChatShell;
class ServerDlg;
class ChannelPage;
class ChannelListDlg;
class PrivmsgDlg;
class ChatAttention;

class WxChatView : public ChatView, public ChatSettings {
public:
    // The chat socket's notifications go to the shell's window with this id.
    static constexpr int kSocketId = 1002;

    WxChatView(ChatShell& shell, const ServerEndpoints& endpoints);
    ~WxChatView() override;

    // Created hidden with the main window; lives as long as it does.
    ServerDlg* StatusWindow() const { return statusWindow_; }
    ChannelListDlg* ChannelList() const { return channelList_; }
    // The chat socket's notifications (the main window receives them).
    void HandleSocketEvent(wxSocketEvent& event);
    const ChatSocket& Socket() const { return *socket_; }
    // The chat link, for the session.
    ChatLinkPort& Link() { return *socket_; }
    ChannelPage* CurrentPage() const;
    ChannelPage* NotificationPage() const { return notificationPage_; }
    // Desktop notifications and the tray's count of unread conversations.
    ChatAttention* Attention() const { return attention_.get(); }

    // Window notifications.
    void ChannelListClosing(ChannelListDlg* dlg);
    void PageClosing(ChannelPage* page);

    // Shut-down: private windows in list order, the status window and the
    // channel list window; then, separately, the socket.
    void DestroyWindows();
    void CloseSocket();

    static PageHandle HandleOf(ChannelPage* page);
    static ChannelPage* PageOf(PageHandle page);
    static PrivateWindowHandle HandleOf(PrivmsgDlg* window);
    static PrivmsgDlg* WindowOf(PrivateWindowHandle window);

    // ChatSettings.
    std::string Nickname() const override;
    void SetNickname(const std::string& nickname) override;
    void SaveUserSettings() override;
    std::string OwnStylePrefix() const override;

    // ChatView.
    void ShowChatLinkState(bool connectingOrConnected) override;
    void ShowReconnectWaiting(bool waiting) override;
    void ShowPageJoined(PageHandle page, bool joined) override;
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

    ChatShell& shell_;
    ServerEndpoints endpoints_;
    std::unique_ptr<ChatSocket> socket_;
    ServerDlg* statusWindow_ = nullptr;
    ChannelPage* notificationPage_ = nullptr;
    ChannelListDlg* channelList_ = nullptr;
    std::unique_ptr<ChatAttention> attention_;
    // Runs while the link is up or being opened, or a connect waits for its
    // time, so that the session can look at the clock (the registration
    // time-out, the next connect).
    wxTimer linkClock_;
};

#pragma once
// A ChatView (with the link and the settings) that models just enough of the windows (pages, user lists,
// private windows, the channel list) to check every handle it is given, and
// records each call as one readable text:
//
//   write "NICK me\r\n"          status Alert |Connected to server.
//   page #a Event |...           private ann Message! |<ann> hi   (! = attention)
//   create page #a               rename page #A -> #a           user #a + "@op"  /  user #a "@op" -> "+op"  /  user #a - "op"
//
// A shown line's "\r\n" + time stamp is written as "|". Control bytes are
// escaped (\r \n \xNN). Calls with unknown or destroyed handles are recorded
// in `violations` instead.
#include <deque>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "chat/ChatLinkPort.h"
#include "chat/ChatSettings.h"
#include "chat/ChatView.h"

class RecordingView : public ChatView, public ChatLinkPort, public ChatSettings {
public:
    explicit RecordingView(std::string stamp) : stamp_(std::move(stamp)) {}

    // --- what the test sets ---
    bool connected = true;
    std::string nickname = "me";
    std::string ownStylePrefix;
    // Answers for AskText, in order; nothing left answers Cancel.
    std::deque<std::optional<std::string>> answers;
    // Runs inside AskText/ShowError before they return, as a nested event
    // loop would (receives the call's caption or text).
    std::function<void(const std::string&)> duringModal;

    // --- what the test reads ---
    std::vector<std::string> calls;
    std::vector<std::string> violations;
    bool channelListOpen = false;
    int saves = 0;

    std::vector<std::string> TakeCalls();
    // The texts of a page's user list, in order (the page must be alive).
    std::vector<std::string> UserTexts(PageHandle page) const;
    std::optional<PageHandle> CurrentPage() const { return current_; }
    void SelectPage(std::optional<PageHandle> page) { current_ = page; }
    bool PageAlive(PageHandle page) const;
    bool PrivateAlive(PrivateWindowHandle window) const;
    std::string PageName(PageHandle page) const;
    std::size_t AlivePages() const;
    // The user closes a tab or a private window (the view forgets it; the
    // test tells the session).
    void UserClosesPage(PageHandle page);
    void UserClosesPrivate(PrivateWindowHandle window);

    // Escapes control bytes and writes the shown-line start as "|".
    std::string Show(const std::string& text) const;

    // --- ChatView ---
    bool IsConnected() const override { return connected; }
    void Write(const std::string& bytes) override;
    void StartConnect() override;
    void CloseLink() override;
    void ShowChatLinkState(bool on) override;
    void ShowReconnectWaiting(bool waiting) override;
    void ShowPageJoined(PageHandle page, bool joined) override;
    // Only mentions are recorded: every message on a page is activity.
    void PageActivity(PageHandle page, bool mention) override;
    std::string Nickname() const override { return nickname; }
    void SetNickname(const std::string& nick) override;
    void SaveUserSettings() override;
    void SaveIgnoredNicks(const std::string& encoded) override { calls.push_back("ignored saved " + Show(encoded)); }
    std::string OwnStylePrefix() const override { return ownStylePrefix; }
    void ShowOptionsDialog() override;
    void AppendToStatus(const std::string& text, ChatStyle style) override;
    bool HasCurrentPage() const override { return current_.has_value(); }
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
    bool IsChannelListOpen() const override { return channelListOpen; }
    void OpenChannelList() override;
    void AddChannelRow(const std::string& channel, const std::string& users, const std::string& topic) override;
    void ClearChannelRows() override;
    void RaiseChannelList() override;
    std::optional<std::string> AskText(const std::string& caption, const std::string& message) override;
    void ShowError(const std::string& text) override;

private:
    struct Page {
        std::string name;
        bool alive = true;
        std::vector<std::pair<UserItemHandle, std::string>> items;
    };
    struct Private {
        std::string nick;
        bool alive = true;
    };

    Page* LivePage(PageHandle page, const char* operation);
    Private* LivePrivate(PrivateWindowHandle window, const char* operation);
    PageHandle AddPage(const std::string& name);

    std::string stamp_;
    std::map<PageHandle, Page> pages_;
    std::vector<PageHandle> pageOrder_;
    std::optional<PageHandle> current_;
    std::map<PrivateWindowHandle, Private> privates_;
    std::uintptr_t nextHandle_ = 1;
};

const char* StyleName(ChatStyle style);

#pragma once
// A page of the chat notebook: the conversation of one channel (or the
// Notification page) with its input line, and the channel's user list on
// the right of a movable sash. The main window creates the pages, adds them
// to its notebook and fills the user list through the functions below.
#include <wx/menu.h>
#include <wx/panel.h>
#include <wx/splitter.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>
#include <wx/treectrl.h>

#include <memory>
#include <string>

#include "chat/ChatStyle.h"
#include "chatui/ChatWindowHost.h"

class ChatCtrl;
class FindBar;
class InputLineKeys;

class ChannelPage : public wxPanel {
public:
    enum {
        ID_COMMAND_EDIT = 1000,
        ID_CHAT_BOX = 1001,
        ID_USER_LIST = 1002,
        ID_SPLITTER = 1003,
        ID_PRIVATE_CHAT = 1004,
        ID_IGNORE = 1005,
        ID_STOP_IGNORING = 1006,
    };

    ChannelPage(wxWindow* notebook, ChatWindowHost* host, const std::string& name,
                wxWindowID id = wxID_ANY, const wxPoint& pos = wxDefaultPosition,
                const wxSize& size = wxDefaultSize);
    ~ChannelPage() override;

    // Writes a piece of chat text (reset code 0x0F). Follows the end when
    // the view's snapshot says the user was at the end. Each written piece
    // is logged under the page name when "Log Chat" is on, except on the
    // Notification page.
    void AppendChatText(const std::string& text, ChatStyle style);

    // The channel name (with its "#"), or "Notification".
    const std::string& ChannelName() const { return name_; }
    // The name (and so the log) of the page; the caller sets the caption.
    void SetChannelName(const std::string& name) { name_ = name; }
    bool IsNotification() const { return notification_; }
    void SetNotification(bool on) { notification_ = on; }

    ChatCtrl* ChatBox() const { return chatBox_; }
    FindBar* FindInPage() const { return findBar_; }
    wxTextCtrl* CommandEdit() const { return commandEdit_; }
    wxTreeCtrl* UserList() const { return userList_; }
    // The line above the user list: how many users and ops the channel has.
    wxStaticText* UserCount() const { return userCount_; }
    void SetUserCountText(const std::string& text);
    wxMenu* UserMenu() { UpdateUserMenu(); return &userMenu_; }
    wxSplitterWindow* Splitter() const { return splitter_; }

    // User lines, in the order they are added (text as bytes: prefix + nick).
    wxTreeItemId AddUserLine(const std::string& text);
    void SetUserLineText(wxTreeItemId item, const std::string& text);
    void DeleteUserLine(wxTreeItemId item);
    void DeleteAllUserLines();
    // While the channel is not joined (the link is down), the user list is
    // empty but for one line saying so.
    void ShowJoined(bool joined);
    bool Joined() const { return !notJoinedLine_.IsOk(); }
    // Messages and mentions since the page was last the selected one.
    struct Activity {
        unsigned messages = 0;
        unsigned mentions = 0;
    };
    Activity& SinceViewed() { return sinceViewed_; }

private:
    void OnItemActivated(wxTreeEvent& event);
    void OnSelectEventItem(wxTreeEvent& event);
    void OnItemMenu(wxTreeEvent& event);
    void OnUserListKey(wxKeyEvent& event);
    void OnPrivateChat(wxCommandEvent& event);
    void OnIgnore(wxCommandEvent& event);
    // Offers "Ignore" or "Stop ignoring", whichever applies to the selected user.
    void UpdateUserMenu();
    void OnEnter(wxCommandEvent& event);
    void OnSashChanging(wxSplitterEvent& event);
    void OnSize(wxSizeEvent& event);

    static constexpr int kUserListWidth = 180;

    ChatWindowHost* host_;
    std::string name_;
    bool notification_ = false;
    bool userMovedSash_ = false;
    wxSplitterWindow* splitter_ = nullptr;
    ChatCtrl* chatBox_ = nullptr;
    FindBar* findBar_ = nullptr;
    wxTextCtrl* commandEdit_ = nullptr;
    wxTreeCtrl* userList_ = nullptr;
    wxStaticText* userCount_ = nullptr;
    wxTreeItemId root_;
    wxTreeItemId notJoinedLine_;
    Activity sinceViewed_;
    wxMenu userMenu_;
    // Tab completes nicknames of the user list; Up and Down recall lines.
    std::unique_ptr<InputLineKeys> inputKeys_;

    wxDECLARE_EVENT_TABLE();
};

// The notebook's page-changed rule: scrolls a channel page's chat text to
// the end. Returns false when `page` is not a channel page (for example
// when the notebook is empty), so the caller passes the event on.
bool ScrollChannelPageToEnd(wxWindow* page);

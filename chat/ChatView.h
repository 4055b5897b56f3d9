#pragma once
// The window-level operations of the chat protocol code: on the status
// window, the notebook's pages, the private windows, the channel list
// window, the chat commands' state and the modal prompts. The link and the
// settings have interfaces of their own (ChatLinkPort, ChatSettings).
// WxChatView (chatui/WxChatView.*) implements it in wx windows; unit tests
// implement it with a recording stand-in.
//
// Texts are bytes, passed on unchanged. A shown line arrives as one text
// that starts with "\r\n" and the time stamp; a text without them continues
// the window's last line. The view renders the format codes in it.
//
// Re-entrancy: AskText and ShowError are modal and keep the event loop
// running, so they may deliver socket input to the session (and anything
// that follows from it) before they return. No other operation may call
// back into the session.
#include <optional>
#include <string>

#include "chat/ChatHandles.h"
#include "chat/ChatStyle.h"

class ChatView {
public:
    virtual ~ChatView() = default;

    // Menu items "Connect Chat"/"Disconnect Chat" and the chat tool: true
    // while connecting or connected, false when offline.
    virtual void ShowChatLinkState(bool connectingOrConnected) = 0;

    // The link is down and a connect waits for its time (true), or no
    // longer waits (false). While it waits, both Connect Chat (now) and
    // Disconnect Chat (stop waiting) are offered, and the clock runs.
    virtual void ShowReconnectWaiting(bool /*waiting*/) {}

    // The Options dialog, shown modeless over the disabled main window.
    virtual void ShowOptionsDialog() = 0;

    // --- status window and notebook ---
    virtual void AppendToStatus(const std::string& text, ChatStyle style) = 0;
    virtual bool HasCurrentPage() const = 0;
    virtual void AppendToCurrentPage(const std::string& text, ChatStyle style) = 0;
    // Adds a page named "Notification" as the selected page.
    virtual PageHandle CreateNotificationPage() = 0;
    // Adds a channel page with the caption name as the selected page.
    virtual PageHandle CreateChannelPage(const std::string& name) = 0;
    // The channel page's name (its caption and its log) becomes name: the
    // same channel as the server spells it.
    virtual void RenameChannelPage(PageHandle page, const std::string& name) = 0;
    virtual void AppendToPage(PageHandle page, const std::string& text, ChatStyle style) = 0;
    // Whether the page's channel is joined on the link: a page whose link is
    // down shows it (a caption in brackets, "not joined" in its user list).
    virtual void ShowPageJoined(PageHandle /*page*/, bool /*joined*/) {}
    // A user's message or action was shown on the page; mention: it names
    // the user. A page that is not the selected one counts them on its tab
    // until it is selected; a mention asks for the user's attention.
    virtual void PageActivity(PageHandle /*page*/, bool /*mention*/) {}
    // Takes the page out of the notebook and destroys it, without any
    // page-close notification.
    virtual void DestroyPage(PageHandle page) = 0;

    // --- a page's user list (lines under the hidden root, never sorted) ---
    virtual UserItemHandle AddUserItem(PageHandle page, const std::string& text) = 0;
    virtual void SetUserItemText(PageHandle page, UserItemHandle item, const std::string& text) = 0;
    virtual void DeleteUserItem(PageHandle page, UserItemHandle item) = 0;
    virtual void DeleteAllUserItems(PageHandle page) = 0;

    // --- private windows ---
    // A new window titled nick with the program's icon, shown; minimised first
    // when asked.
    virtual PrivateWindowHandle CreatePrivateWindow(const std::string& nick, bool minimised) = 0;
    virtual void RaisePrivateWindow(PrivateWindowHandle window) = 0;
    // Restores the window when minimised, then raises it.
    virtual void ShowPrivateWindow(PrivateWindowHandle window) = 0;
    // New name and title.
    virtual void RenamePrivateWindow(PrivateWindowHandle window, const std::string& nick) = 0;
    // attention: flash the window when it is not the active one.
    virtual void AppendToPrivate(PrivateWindowHandle window, const std::string& text, ChatStyle style,
                                 bool attention) = 0;

    // A message or action from a user to a joined channel or to the user,
    // after it was shown: the sender's nick, the target (the channel, or the
    // user's nick), the text (an action's without its markers). For telling
    // the user about it outside the program's windows; nothing by default.
    virtual void ChatMessageArrived(const std::string& /*sender*/, const std::string& /*target*/,
                                    const std::string& /*text*/, bool /*action*/)
    {
    }

    // --- the channel list window ---
    virtual bool IsChannelListOpen() const = 0;
    // Creates the window and shows it (modeless).
    virtual void OpenChannelList() = 0;
    virtual void AddChannelRow(const std::string& channel, const std::string& users,
                               const std::string& topic) = 0;
    virtual void ClearChannelRows() = 0;
    virtual void RaiseChannelList() = 0;

    // --- modal prompts (may re-enter the session, see above) ---
    // A text entry dialog over the main window: caption, message, empty
    // initial value, OK and Cancel, centred. Nothing on Cancel.
    virtual std::optional<std::string> AskText(const std::string& caption, const std::string& message) = 0;
    // A message box with the caption "Error", an exclamation icon and OK.
    virtual void ShowError(const std::string& text) = 0;
};

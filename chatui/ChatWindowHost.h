#pragma once
// What the chat windows need from the program around them. The main window
// implements it; GUI tests may implement it with a recording stand-in.
// The windows never decide what a typed line means or what goes on the wire:
// they hand it over here.
#include <string>

#include <wx/treebase.h>

struct UserSettings;
class ChannelPage;
class PrivmsgDlg;
class ChannelListDlg;

// Which kind of window an input line belongs to.
enum class ChatWindowKind { Status, Private, Channel };

// What the window does with its input line after Enter was handled.
struct InputLineResult {
    bool clear = false;  // empty the input line
    bool focus = false;  // give the input line the keyboard focus
};

class ChatWindowHost {
public:
    virtual ~ChatWindowHost() = default;

    // Settings the windows read at the moment they need them (log switches).
    virtual const UserSettings& Settings() const = 0;

    // Appends a written piece to the log of a channel or peer.
    virtual void LogChatText(const std::string& name, const std::string& piece) = 0;

    // Enter was pressed in an input line. `target` is the channel name of a
    // channel page, the peer nickname of a private window, empty for the
    // status window. `value` is the input line's text as UTF-8 bytes.
    // The host writes any answer into the window itself.
    virtual InputLineResult InputLineEntered(ChatWindowKind kind, wxWindow* window,
                                             const std::string& target,
                                             const std::string& value) = 0;

    // "Private Chat" (or a double click) on a user line of a channel page.
    virtual void PrivateChatRequested(ChannelPage* page, wxTreeItemId item) = 0;

    // A private window is closing; it destroys itself after this call.
    virtual void PrivateWindowClosing(PrivmsgDlg* window) = 0;

    // The channel list window: a row was activated / the window is closing
    // (it destroys itself after this call).
    virtual void ChannelRowActivated(const std::string& channel) = 0;
    virtual void ChannelListClosing(ChannelListDlg* window) = 0;
};

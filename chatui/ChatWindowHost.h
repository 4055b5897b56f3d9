#pragma once
// What the chat windows need from the program around them. The main window
// implements it; GUI tests may implement it with a recording stand-in.
// The windows never decide what a typed line means or what goes on the wire:
// they hand it over here.
#include <string>

#include <wx/treebase.h>

#include "chat/InputLineOutcome.h"

struct UserSettings;
class ChannelPage;
class PrivmsgDlg;
class ChannelListDlg;

class ChatWindowHost {
public:
    virtual ~ChatWindowHost() = default;

    // Settings the windows read at the moment they need them (log switches).
    virtual const UserSettings& Settings() const = 0;

    // Appends a written piece to the log of a channel or peer.
    virtual void LogChatText(const std::string& name, const std::string& piece) = 0;

    // Enter was pressed in the input line of the status window, a private
    // window or a channel page. `value` is the input line's text as UTF-8
    // bytes. The host writes any answer into the window itself.
    virtual InputLineOutcome StatusInputEntered(const std::string& value) = 0;
    virtual InputLineOutcome PrivateInputEntered(PrivmsgDlg* window, const std::string& value) = 0;
    virtual InputLineOutcome ChannelInputEntered(ChannelPage* page, const std::string& value) = 0;

    // "Private Chat" (or a double click) on a user line of a channel page.
    virtual void PrivateChatRequested(ChannelPage* page, wxTreeItemId item) = 0;
    // "Ignore" / "Stop ignoring" on a user line; the menu offers the one
    // that applies to the user.
    virtual void IgnoreRequested(ChannelPage* page, wxTreeItemId item, bool ignore) = 0;
    virtual bool UserIgnored(ChannelPage* page, wxTreeItemId item) = 0;

    // A private window is closing; it destroys itself after this call.
    virtual void PrivateWindowClosing(PrivmsgDlg* window) = 0;

    // The channel list window: a row was activated / the window is closing
    // (it destroys itself after this call).
    virtual void ChannelRowActivated(const std::string& channel) = 0;
    virtual void ChannelListClosing(ChannelListDlg* window) = 0;
};

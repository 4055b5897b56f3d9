#pragma once
// What the chat's window side needs of the program's main window: the
// notebook the channel pages live in, the window that parents the chat's
// dialogs, the icon, the settings, the chat commands' state, the Options
// dialog, the tray. The main window implements it; the chat windows never
// see the main window's own type.
#include <string>

class wxAuiNotebook;
class wxIcon;
class wxString;
class wxWindow;
struct UserSettings;

class ChatShell {
public:
    virtual ~ChatShell() = default;

    // The main window: parent of the chat's dialogs and receiver of the chat
    // socket's notifications.
    virtual wxWindow* ShellWindow() = 0;
    // The notebook that holds the channel pages.
    virtual wxAuiNotebook* ChatNotebook() const = 0;
    // The program's icon for the status window and private windows.
    virtual const wxIcon& ClientIcon() const = 0;
    // Whether the main window is the active window.
    virtual bool ShellActive() = 0;

    virtual UserSettings& Settings() = 0;
    // Writes the user data file; a failure is said in the status window.
    virtual void SaveUserSettings() = 0;
    // A line in the status window, with the chat's time stamp: what the
    // program has to say about itself (a file it cannot write, a service it
    // cannot reach).
    virtual void SayInStatusWindow(const std::string& text) = 0;
    // "Could not write FILE: REASON." in the status window, once per file.
    virtual void SayFileFailure(const std::string& path, const std::string& reason) = 0;

    // The chat menu and tool follow the link's state.
    virtual void SetChatCommandsConnected(bool connectingOrConnected) = 0;
    // The link is down and a connect waits for its time: Connect Chat tries
    // now, Disconnect Chat stops the wait.
    virtual void SetChatCommandsWaiting() = 0;
    // Writes the ignored nicks' file whole; a failure is said in the status
    // window.
    virtual void SaveIgnoredNicks(const std::string& /*encoded*/) {}
    virtual void ShowOptions() = 0;
    // Shows, restores and raises the main window.
    virtual void OpenFromTray() = 0;
    // As OpenFromTray, with the desktop's token for coming to the front
    // (a notification's, a second start's; may be empty).
    virtual void BringForward(const std::string& activationToken) = 0;
    // The tray icon's tooltip (nothing where there is no tray icon).
    virtual void ShowTrayTooltip(const wxString& tooltip) = 0;
};

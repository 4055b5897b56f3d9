#pragma once
// What the server browser needs from the main window. The main window
// implements it; GUI tests may implement it with a small stand-in.
#include <string>

class wxEvtHandler;
struct UserSettings;

class BrowserHost {
public:
    virtual ~BrowserHost() = default;

    // Refresh tool 1063 + menu 1071, and Join tool 1061 + menu 1078.
    virtual void EnableRefresh(bool on) = 0;
    virtual void EnableJoin(bool on) = 0;

    // Menu 1076/1077 and tool 1059 as the connection display convention
    // says: true while connecting or connected, false when disconnected.
    virtual void ShowGlobalLinkState(bool connectingOrConnected) = 0;
    // The link is down and a connect waits for its time: both the connect
    // (now) and the disconnect (stop waiting) commands are offered.
    virtual void ShowGlobalLinkWaiting() {}

    // Writes "\r\n" + time stamp + text in the alert style to the status
    // window and to the notebook's current page. When the notebook has no
    // page: with createPage, the "Notification" page is created for it;
    // without, the line goes to the status window only.
    virtual void ShowAlertLine(const std::string& text, bool createPage) = 0;
    // A notice about the browser itself, for the status window; unless the
    // main window says otherwise, it goes where an alert line without a new
    // page goes.
    virtual void ShowStatusLine(const std::string& text) { ShowAlertLine(text, false); }

    virtual const UserSettings& Settings() const = 0;

    // Where socket events go (the main window, ids 1003 and 1004).
    virtual wxEvtHandler* SocketEventHandler() = 0;
};

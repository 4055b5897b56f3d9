#pragma once
// The operations the browser asks of the main window's commands and of the
// chat windows: the enable states of the link, Refresh and Join commands,
// and the alert lines. The browser session asks them of its view
// (BrowserView), the server browser passes them on to the main window
// (BrowserHost); both are this one list.
#include <string>

class BrowserCommands {
public:
    virtual ~BrowserCommands() = default;

    // The Refresh tool and menu item; the Join Game tool and menu item.
    virtual void EnableRefresh(bool on) = 0;
    virtual void EnableJoin(bool on) = 0;
    // The Connect and Disconnect Global Server menu items and the global
    // tool, as the connection display convention says: true while
    // connecting or connected, false when disconnected.
    virtual void ShowGlobalLinkState(bool connectingOrConnected) = 0;
    // The link is down and a connect waits for its time: both the connect
    // (now) and the disconnect (stop waiting) commands are offered.
    virtual void ShowGlobalLinkWaiting() {}

    // "\r\n" + time stamp + text in the alert style, to the status window and
    // to the notebook's current page. When the notebook has no page: with
    // createPage the "Notification" page is created for it, without it the
    // line goes to the status window only.
    virtual void ShowAlertLine(const std::string& text, bool createPage) = 0;
    // A notice about the browser itself, for the status window only.
    virtual void ShowStatusLine(const std::string& text) = 0;
};

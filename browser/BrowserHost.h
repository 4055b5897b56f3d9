#pragma once
// What the server browser needs from the main window: the commands and alert
// lines of BrowserCommands, and the settings. The main window implements
// it; GUI tests may implement it with a small stand-in.
#include "browser/BrowserCommands.h"

struct UserSettings;

class BrowserHost : public BrowserCommands {
public:
    // Unless the main window says otherwise, a notice about the browser goes
    // where an alert line without a new page goes.
    void ShowStatusLine(const std::string& text) override { ShowAlertLine(text, false); }

    virtual const UserSettings& Settings() const = 0;

    // The browser's state in a line of the status bar: a wait for a slot,
    // and why it ended. An empty text takes the line away.
    virtual void ShowBrowserNotice(const std::string&) {}
    // A wait for a slot saw one free: start the game joined to that server
    // as F6 does.
    virtual void StartWaitedGame(const std::string&, const std::string&) {}
};

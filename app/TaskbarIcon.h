#pragma once
// The program's icon in the notification area: the way back to the main
// window after it was closed, and a second place to end the program.
#include <wx/icon.h>
#include <wx/taskbar.h>
#include <wx/timer.h>

class TrayHost;

class TaskbarIcon : public wxTaskBarIcon {
public:
    explicit TaskbarIcon(TrayHost* host);
    ~TaskbarIcon() override;

    // Shows the icon with this tooltip. When the notification area refuses
    // it (on Windows the shell may not be running yet, right after logging
    // in), it is offered again every second until it is taken; a
    // notification area that appears later (a panel started or restarted
    // after the program) is offered it within a second, too.
    void Install(const wxIcon& icon, const wxString& tooltip);

    // Whether the icon stands in a notification area now, so that a hidden
    // main window can be brought back from it. A panel can go away at any
    // time while the icon still counts as installed.
    bool ShownInTray() const;

protected:
    wxMenu* CreatePopupMenu() override;

private:
    void OnLeftDoubleClick(wxTaskBarIconEvent& event);
    void OnOpen(wxCommandEvent& event);
    void OnExit(wxCommandEvent& event);
    void OnRetry(wxTimerEvent& event);

    wxIcon icon_;
    wxString tooltip_;
    wxTimer retry_;
    bool trayWasThere_ = false;

    // One tray icon per program, so one host for the class.
    static TrayHost* host_;

    wxDECLARE_EVENT_TABLE();
};

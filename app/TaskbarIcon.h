#pragma once
// The program's icon in the notification area: the way back to the main
// window after it was closed, and a second place to end the program.
#include <wx/taskbar.h>

class VandorClientFrm;

class TaskbarIcon : public wxTaskBarIcon {
public:
    explicit TaskbarIcon(VandorClientFrm* frame);
    ~TaskbarIcon() override;

protected:
    wxMenu* CreatePopupMenu() override;

private:
    void OnLeftDoubleClick(wxTaskBarIconEvent& event);
    void OnOpen(wxCommandEvent& event);
    void OnExit(wxCommandEvent& event);

    // One tray icon per program, so one frame for the class.
    static VandorClientFrm* frame_;

    wxDECLARE_EVENT_TABLE();
};

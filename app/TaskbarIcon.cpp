#include "TaskbarIcon.h"

#include <wx/menu.h>

#include "app/TrayHost.h"

namespace {
enum { ID_TRAY_OPEN = 1000, ID_TRAY_EXIT = 1001 };
constexpr int kRetryMilliseconds = 1000;
}

TrayHost* TaskbarIcon::host_ = nullptr;

// clang-format off
wxBEGIN_EVENT_TABLE(TaskbarIcon, wxTaskBarIcon)
    EVT_TASKBAR_LEFT_DCLICK(TaskbarIcon::OnLeftDoubleClick)
    EVT_MENU(ID_TRAY_OPEN, TaskbarIcon::OnOpen)
    EVT_MENU(ID_TRAY_EXIT, TaskbarIcon::OnExit)
    EVT_TIMER(wxID_ANY, TaskbarIcon::OnRetry)
wxEND_EVENT_TABLE()
// clang-format on

TaskbarIcon::TaskbarIcon(TrayHost* host) : retry_(this)
{
    host_ = host;
}

TaskbarIcon::~TaskbarIcon()
{
    retry_.Stop();
    RemoveIcon();
    host_ = nullptr;
}

void TaskbarIcon::Install(const wxIcon& icon, const wxString& tooltip)
{
    icon_ = icon;
    tooltip_ = tooltip;
    // Without a notification area an icon would be invisible: it is set
    // once one is there.
    trayWasThere_ = IsAvailable();
    if (trayWasThere_)
        SetIcon(icon_, tooltip_);
    // Keeps watching: for a refused icon, and for a notification area that
    // comes, goes or is replaced while the program runs.
    if (!retry_.IsRunning())
        retry_.Start(kRetryMilliseconds);
}

bool TaskbarIcon::ShownInTray() const
{
    return IsIconInstalled() && IsAvailable();
}

void TaskbarIcon::OnRetry(wxTimerEvent&)
{
    const bool trayThere = IsAvailable();
    const bool arrived = trayThere && !trayWasThere_;
    const bool left = !trayThere && trayWasThere_;
    trayWasThere_ = trayThere;
    if (left) {
        RemoveIcon();
        if (host_)
            host_->TrayWentAway();
    } else if (arrived) {
        // An icon offered to a notification area that has gone is not taken
        // by one that comes later: it is offered anew.
        RemoveIcon();
        SetIcon(icon_, tooltip_);
    } else if (trayThere && !IsIconInstalled()) {
        SetIcon(icon_, tooltip_);
    }
}

wxMenu* TaskbarIcon::CreatePopupMenu()
{
    // wxWidgets deletes the returned menu after showing it, so a new one is built for each popup.
    auto* menu = new wxMenu;
    menu->Append(ID_TRAY_OPEN, "Open");
    menu->Append(ID_TRAY_EXIT, "Exit");
    return menu;
}

void TaskbarIcon::OnLeftDoubleClick(wxTaskBarIconEvent&)
{
    if (host_)
        host_->OpenFromTray();
}

void TaskbarIcon::OnOpen(wxCommandEvent&)
{
    if (host_)
        host_->OpenFromTray();
}

void TaskbarIcon::OnExit(wxCommandEvent&)
{
    if (host_)
        host_->ExitProgram();
}

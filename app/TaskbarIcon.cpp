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
    if (SetIcon(icon_, tooltip_))
        retry_.Stop();
    else if (!retry_.IsRunning())
        retry_.Start(kRetryMilliseconds);
}

void TaskbarIcon::OnRetry(wxTimerEvent&)
{
    if (IsIconInstalled() || SetIcon(icon_, tooltip_))
        retry_.Stop();
}

wxMenu* TaskbarIcon::CreatePopupMenu()
{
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

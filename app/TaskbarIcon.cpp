#include "TaskbarIcon.h"

#include <wx/menu.h>

#include "app/VandorClientFrm.h"

namespace {
enum { ID_TRAY_OPEN = 1000, ID_TRAY_EXIT = 1001 };
}

VandorClientFrm* TaskbarIcon::frame_ = nullptr;

// clang-format off
wxBEGIN_EVENT_TABLE(TaskbarIcon, wxTaskBarIcon)
    EVT_TASKBAR_LEFT_DCLICK(TaskbarIcon::OnLeftDoubleClick)
    EVT_MENU(ID_TRAY_OPEN, TaskbarIcon::OnOpen)
    EVT_MENU(ID_TRAY_EXIT, TaskbarIcon::OnExit)
wxEND_EVENT_TABLE()
// clang-format on

TaskbarIcon::TaskbarIcon(VandorClientFrm* frame)
{
    frame_ = frame;
}

TaskbarIcon::~TaskbarIcon()
{
    RemoveIcon();
    frame_ = nullptr;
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
    if (frame_)
        frame_->OpenFromTray();
}

void TaskbarIcon::OnOpen(wxCommandEvent&)
{
    if (frame_)
        frame_->OpenFromTray();
}

void TaskbarIcon::OnExit(wxCommandEvent&)
{
    if (frame_)
        frame_->ExitProgram();
}

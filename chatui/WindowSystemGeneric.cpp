// WindowSystem.h where the window system places a window as soon as it is
// shown and no window type needs changing.
#include "chatui/WindowSystem.h"

#include <wx/dialog.h>
#include <wx/toplevel.h>

namespace WindowSystem {

void UseOrdinaryWindowType(wxTopLevelWindow&) {}

void PrepareFirstShow(wxTopLevelWindow&) {}

bool FrameKnown(wxTopLevelWindow& window)
{
    return window.IsShown();
}

bool Placed(wxTopLevelWindow& window)
{
    return window.IsShown();
}

void UseTightPictureButton(wxWindow&) {}

void UseClassicScrollbars(wxWindow&) {}

bool PaintOnItsOwn(wxWindow&)
{
    return true;
}

int BusyViewInterval()
{
    return 0;
}

void CancelModalDialog(wxDialog& dialog)
{
    if (dialog.IsModal())
        dialog.EndModal(wxID_CANCEL);
}

bool HasWindowManager()
{
    return true;
}

bool CanPlaceWindows()
{
    return true;
}

void KeepOver(wxTopLevelWindow&, wxWindow&) {}

void UseActivationToken(wxTopLevelWindow&, const char*) {}

}  // namespace WindowSystem

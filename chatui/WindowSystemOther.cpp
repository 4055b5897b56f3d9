// WindowSystem.h where the window system places a window as soon as it is
// shown and no window type needs changing.
#include "chatui/WindowSystem.h"

#include <wx/toplevel.h>

namespace WindowSystem {

void UseOrdinaryWindowType(wxTopLevelWindow&) {}

void PrepareFirstShow(wxTopLevelWindow&) {}

bool FramePlaced(wxTopLevelWindow& window)
{
    return window.IsShown();
}

bool HasWindowManager()
{
    return true;
}

}  // namespace WindowSystem

/*
 * Finds positions for top-level windows from the monitors' work areas. Sizes and rectangles are
 * read from wx, turned into ScreenRect, fitted by the helpers of base/ScreenFit.h and applied with
 * Move(). The window's size is read at the call, so it must be set before.
 */
#include "chatui/WindowPlacement.h"

#include <wx/display.h>
#include <wx/toplevel.h>

#include <vector>

#include "base/ScreenFit.h"
#include "chatui/WindowSystem.h"

namespace {

ScreenRect ToScreenRect(const wxRect& r)
{
    return {r.x, r.y, r.width, r.height};
}

std::vector<ScreenRect> WorkAreas()
{
    std::vector<ScreenRect> areas;
    // A monitor that reports an empty client area is left out, as nothing could be fitted on it.
    for (unsigned i = 0; i < wxDisplay::GetCount(); ++i)
        if (const wxRect r = wxDisplay(i).GetClientArea(); !r.IsEmpty())
            areas.push_back(ToScreenRect(r));
    return areas;
}

}  // namespace

void CentreOnMonitorOf(wxTopLevelWindow& window, const wxWindow& reference)
{
    if (!WindowSystem::CanPlaceWindows())
        return;
    const wxSize size = window.GetSize();
    // Without a result the window stays where it is.
    if (const auto placed = CentredBeside(ToScreenRect(reference.GetScreenRect()), size.x, size.y, WorkAreas()))
        window.Move(placed->x, placed->y);
}

void PlaceBelow(wxTopLevelWindow& window, wxWindow& anchor)
{
    if (!WindowSystem::CanPlaceWindows()) {
        WindowSystem::KeepOver(window, anchor);
        return;
    }
    const wxRect button = anchor.GetScreenRect();
    const wxSize size = window.GetSize();
    // GetBottom() is the last row inside the rectangle: a button at y 100 and 25 high ends at 124,
    // so the window starts at 125.
    const ScreenRect wanted{button.x, button.GetBottom() + 1, size.x, size.y};
    // Kept whole on the button's monitor, as a menu would be.
    std::vector<ScreenRect> areas = WorkAreas();
    const int display = wxDisplay::GetFromWindow(&anchor);
    // If the anchor is on no known monitor, the areas of all monitors stay in use.
    if (display != wxNOT_FOUND)
        areas = {ToScreenRect(wxDisplay(static_cast<unsigned>(display)).GetClientArea())};
    const ScreenRect placed = FitOnWorkAreas(wanted, areas);
    window.Move(placed.x, placed.y);
}

/*
 * Loads an icon from the program file's resources, after a name check that turns unlisted names
 * away with an invalid icon.
 */
#include "app/PictureResources.h"

#include <wx/log.h>

#include <cstring>

wxIcon ResourceIcon(const char* name, wxSize size)
{
    // Only these are in the program file's resources (resources/windows/quenlo.rc).
    static const char* const kResourceIcons[] = {"ClientIcon", "OpenIcon", "ClosedIcon"};
    bool known = false;
    for (const char* n : kResourceIcons)
        known = known || std::strcmp(n, name) == 0;
    if (!known)
        return wxIcon();
    // Silences wxWidgets' log while in scope, so a failed load shows no message and the caller
    // just gets an invalid icon.
    wxLogNull quiet;
    wxIcon icon;
    if (!icon.LoadFile(name, wxBITMAP_TYPE_ICO_RESOURCE, size.x, size.y))
        return wxIcon();
    return icon;
}

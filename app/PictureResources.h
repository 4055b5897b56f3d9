#pragma once
// Pictures that the program file carries as resources of the system's own
// kind (on Windows the icon resources ClientIcon, OpenIcon and ClosedIcon).
// Where the system has no such resources, or none of that name, the icon
// is not valid and the picture is drawn from the embedded SVG instead.
#include <wx/gdicmn.h>
#include <wx/icon.h>

wxIcon ResourceIcon(const char* name, wxSize size);

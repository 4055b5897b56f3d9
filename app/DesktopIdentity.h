#pragma once
// Who the program is to the desktop: the id of its desktop file
// (packaging/org.quenlo.ServerBrowser.desktop), by which GNOME on Wayland
// links its windows to the menu entry, the icon and the name in the top bar.

namespace DesktopIdentity {

inline constexpr const char* kDesktopFileId = "org.quenlo.ServerBrowser";

// Names the program after its desktop file; call before the first window.
// On X11 the window class stays "Quenlo", the desktop file's StartupWMClass.
void SetProgramName();

}  // namespace DesktopIdentity

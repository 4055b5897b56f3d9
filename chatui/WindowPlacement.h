#pragma once
// Where the program's own windows open, where it may choose (see
// WindowSystem::CanPlaceWindows; a Wayland compositor chooses itself).
class wxTopLevelWindow;
class wxWindow;

// Centres a window that has no parent on the monitor that shows most of
// `reference` (the main window), instead of on the first monitor.
void CentreOnMonitorOf(wxTopLevelWindow& window, const wxWindow& reference);

// Puts a small window that belongs to `anchor` (a button) just below it,
// kept on the anchor's monitor. Where the compositor places windows, the
// window is tied to the anchor's window, over which it is then shown.
void PlaceBelow(wxTopLevelWindow& window, wxWindow& anchor);

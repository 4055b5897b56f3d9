#pragma once
// Where top-level windows meet the platform's window system: the kind of
// window the window manager is told about, and when a newly shown window
// really stands on screen with its frame. One implementation per platform.
class wxDialog;
class wxTopLevelWindow;
class wxWindow;

namespace WindowSystem {

// Marks a window as an ordinary application window, stacked like the main
// window (one the user can put behind others), whatever its wx class.
// Call before the window is first shown.
void UseOrdinaryWindowType(wxTopLevelWindow& window);

// Call right before a window's first Show(): the window is mapped at once
// at the position and size it was given, without an intermediate stage in
// which its position is lost. Its frame may then add to the outer size
// until the window manager has told its extents (see FrameKnown).
void PrepareFirstShow(wxTopLevelWindow& window);

// True once the window is on screen and the toolkit knows the size of the
// frame the window manager put around it, so that sizes and positions set
// from now on mean the outer window.
bool FrameKnown(wxTopLevelWindow& window);

// FrameKnown, and the last position and size asked for have been applied by
// the window system: the window stands on screen as the toolkit means it.
bool Placed(wxTopLevelWindow& window);

// Leaves a small picture button without the theme's padding and minimum
// size, so that its picture gets the button's whole inside.
void UseTightPictureButton(wxWindow& button);

// Gives a window and the windows in it scroll bars that stay on screen
// beside the contents, instead of ones drawn over the contents that fade in
// and out: every frame of that fading repaints the contents below, for
// about a second after each scroll, which in a busy chat or a filling
// server list is all the time.
void UseClassicScrollbars(wxWindow& window);

// Makes a window that repaints often (a busy chat view) paint on a surface
// of its own, so that its repaints do not also repaint the windows around
// and below it (splitter sashes, docking frames). Returns true once done or
// where nothing is needed; false while the window is not realized yet (call
// again later).
bool PaintOnItsOwn(wxWindow& window);

// The least time, in milliseconds, between two repaints (and two scroll bar
// changes) of a view that follows new text; 0: at once. On GTK every repaint
// and every scroll bar change goes through the whole window's drawing
// machinery, so a steady channel is shown a few dozen times a second
// rather than once a line.
int BusyViewInterval();

// Ends a modal dialog as its Cancel would, whether wx or the platform's own
// dialog code runs its loop.
void CancelModalDialog(wxDialog& dialog);

// Whether a window manager runs on the window's display (one that honours
// requests such as maximising).
bool HasWindowManager();

// Whether the program may put its windows where it wants. A Wayland
// compositor places every window itself (moves are ignored and the pointer
// has no global position there); it centres a dialog over its parent.
bool CanPlaceWindows();

// Ties a window without a parent to the window that holds `owner`, so that
// the window system keeps it over that one (and a compositor that places
// windows itself places it there).
void KeepOver(wxTopLevelWindow& window, wxWindow& owner);

// Hands the window the token with which the desktop lets it come to the
// front (a notification's or a launcher's), for its next raise.
void UseActivationToken(wxTopLevelWindow& window, const char* token);

}  // namespace WindowSystem

#pragma once
// What a user sees of top-level windows, read from the X server rather than
// from the toolkit's own idea: the outer rectangle of a window with the
// frame the window manager put around it, the stacking order and the window
// type the window manager was told.
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <gdk/gdk.h>
#include <gdk/gdkx.h>
#include <gtk/gtk.h>
#include <wx/toplevel.h>

#include <string>

#include "GuiTestUtil.h"

namespace guitest {

inline Display* XDisplayOfTests()
{
    return GDK_DISPLAY_XDISPLAY(gdk_display_get_default());
}

inline Window XWindowOf(wxTopLevelWindow* w)
{
    GdkWindow* g = w && w->GetHandle() ? gtk_widget_get_window(w->GetHandle()) : nullptr;
    return g ? GDK_WINDOW_XID(g) : 0;
}

// The window with its frame, in screen coordinates.
inline wxRect FrameOnScreen(wxTopLevelWindow* w)
{
    GdkWindow* g = gtk_widget_get_window(w->GetHandle());
    if (!g || !gtk_widget_get_mapped(w->GetHandle()))
        return {};
    GdkRectangle r;
    gdk_window_get_frame_extents(g, &r);
    return wxRect(r.x, r.y, r.width, r.height);
}

// Waits until the window is on screen and its rectangle has stopped
// changing (the window manager has settled); returns that rectangle.
inline wxRect SettledFrameOnScreen(wxTopLevelWindow* w)
{
    wxRect last;
    int same = 0;
    WaitFor([&] {
        wxRect now = FrameOnScreen(w);
        same = (!now.IsEmpty() && now == last) ? same + 1 : 0;
        last = now;
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
        return same >= 10;
    });
    return last;
}

// Place in the stacking order of the root window's children (bottom is 0)
// of the window's outermost ancestor: its frame under a window manager.
inline int StackingIndex(wxTopLevelWindow* w)
{
    Display* dpy = XDisplayOfTests();
    Window current = XWindowOf(w);
    if (!current)
        return -1;
    Window root = 0, parent = 0, *children = nullptr;
    unsigned count = 0;
    for (;;) {
        if (!XQueryTree(dpy, current, &root, &parent, &children, &count))
            return -1;
        if (children)
            XFree(children);
        if (parent == root || parent == 0)
            break;
        current = parent;
    }
    if (!XQueryTree(dpy, root, &root, &parent, &children, &count))
        return -1;
    int index = -1;
    for (unsigned i = 0; i < count; ++i)
        if (children[i] == current)
            index = static_cast<int>(i);
    if (children)
        XFree(children);
    return index;
}

// The name of the first _NET_WM_WINDOW_TYPE atom of the window ("" if none).
inline std::string WindowType(wxTopLevelWindow* w)
{
    Display* dpy = XDisplayOfTests();
    Atom type = 0;
    int format = 0;
    unsigned long count = 0, after = 0;
    unsigned char* data = nullptr;
    std::string name;
    if (XGetWindowProperty(dpy, XWindowOf(w), XInternAtom(dpy, "_NET_WM_WINDOW_TYPE", False), 0, 1, False,
                           XA_ATOM, &type, &format, &count, &after, &data) == Success &&
        data && count > 0) {
        char* atomName = XGetAtomName(dpy, reinterpret_cast<Atom*>(data)[0]);
        name = atomName ? atomName : "";
        if (atomName)
            XFree(atomName);
    }
    if (data)
        XFree(data);
    return name;
}

}  // namespace guitest

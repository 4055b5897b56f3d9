// GTK (X11) side of WindowSystem.h.
#include "chatui/WindowSystem.h"

#include <gdk/gdk.h>
#include <gtk/gtk.h>
#include <wx/toplevel.h>
#ifdef GDK_WINDOWING_X11
#include <gdk/gdkx.h>
#endif

namespace {

GtkWindow* Native(wxTopLevelWindow& window)
{
    return GTK_WINDOW(window.GetHandle());
}

#ifdef GDK_WINDOWING_X11
// The frame extents (left, right, top, bottom) the window manager put on
// the window, when it has.
bool ReadFrameExtents(GdkWindow* gdkWindow, long extents[4])
{
    GdkAtom type = GDK_NONE;
    gint format = 0;
    gint length = 0;
    guchar* data = nullptr;
    const bool found = gdk_property_get(gdkWindow, gdk_atom_intern_static_string("_NET_FRAME_EXTENTS"),
                                        gdk_atom_intern_static_string("CARDINAL"), 0, 4 * sizeof(long), FALSE,
                                        &type, &format, &length, &data) &&
                       data && format == 32 && length >= static_cast<gint>(4 * sizeof(long));
    if (found) {
        const long* values = reinterpret_cast<const long*>(data);
        for (int i = 0; i < 4; ++i)
            extents[i] = values[i];
    }
    g_free(data);
    return found;
}
#endif

}  // namespace

namespace WindowSystem {

void UseOrdinaryWindowType(wxTopLevelWindow& window)
{
    // wxDialog asks for the dialog type; a dialog without a transient parent
    // is then kept above every normal window, the main window's own modal
    // prompts included.
    gtk_window_set_type_hint(Native(window), GDK_WINDOW_TYPE_HINT_NORMAL);
}

void PrepareFirstShow(wxTopLevelWindow& window)
{
    // wxGTK's first Show() of a window whose frame size it does not know yet
    // realises it at 2x1 pixels and waits for the window manager's frame
    // extents; the window is then mapped at (0, 0) and its children are laid
    // out at that size first. Setting the client size last tells wxGTK that
    // the size is meant as given, and it shows the window directly.
    window.SetClientSize(window.GetClientSize());
}

bool FramePlaced(wxTopLevelWindow& window)
{
    GtkWidget* widget = window.GetHandle();
    if (!widget || !gtk_widget_get_mapped(widget))
        return false;
#ifdef GDK_WINDOWING_X11
    GdkWindow* gdkWindow = gtk_widget_get_window(widget);
    if (!GDK_IS_X11_WINDOW(gdkWindow) || !HasWindowManager())
        return true;
    long extents[4];
    if (!ReadFrameExtents(gdkWindow, extents))
        return false;
    // The property may already be set while its notification, through which
    // wxGTK learns the frame size, is still on its way.
    const auto& known = window.m_decorSize;
    return known.left == extents[0] && known.right == extents[1] && known.top == extents[2] &&
           known.bottom == extents[3];
#else
    return true;
#endif
}

bool HasWindowManager()
{
#ifdef GDK_WINDOWING_X11
    GdkScreen* screen = gdk_screen_get_default();
    if (!screen || !GDK_IS_X11_SCREEN(screen))
        return true;
    return gdk_x11_screen_supports_net_wm_hint(screen, gdk_atom_intern_static_string("_NET_FRAME_EXTENTS"));
#else
    return true;
#endif
}

}  // namespace WindowSystem

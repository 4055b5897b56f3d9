// GTK (X11) side of WindowSystem.h.
#include "chatui/WindowSystem.h"

#include <gdk/gdk.h>
#include <gtk/gtk.h>
#include <wx/dialog.h>
#include <wx/toplevel.h>
#include <wx/window.h>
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
    //
    // A fixed-size window keeps the size request SetClientSize puts on its
    // client area: the window then grows around it by whatever the window
    // system adds. Where GTK draws the title bar and shadow itself (Wayland),
    // a size asked of the whole window would come out of the client area.
    if (window.m_decorSize.top != 0)
        return;  // the frame size is known from an earlier window: shown directly anyway
    window.SetClientSize(window.GetClientSize());
}

bool FrameKnown(wxTopLevelWindow& window)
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
    wxTopLevelWindow::DecorSize decor;
    decor.left = static_cast<int>(extents[0]);
    decor.right = static_cast<int>(extents[1]);
    decor.top = static_cast<int>(extents[2]);
    decor.bottom = static_cast<int>(extents[3]);
    const auto& known = window.m_decorSize;
    if (known.left != decor.left || known.right != decor.right || known.top != decor.top ||
        known.bottom != decor.bottom)
        return false;
    // wxGTK keeps one frame size per kind of window for the windows still to
    // come, and can take a maximised window's (frameless) one for it when the
    // window manager reports the frame before the maximised state. Telling
    // it the frame of a normal window again sets that right; the window
    // itself does not change, as its frame size is the same.
    if (!window.IsMaximized() && !window.IsFullScreen())
        window.GTKUpdateDecorSize(decor);
    return true;
#else
    return true;
#endif
}

bool Placed(wxTopLevelWindow& window)
{
    if (!FrameKnown(window))
        return false;
#ifdef GDK_WINDOWING_X11
    GdkWindow* gdkWindow = gtk_widget_get_window(window.GetHandle());
    if (!GDK_IS_X11_WINDOW(gdkWindow))
        return true;
    // wxGTK takes a size or position as set when it asks for it; the window
    // manager applies it some time later.
    GdkRectangle outer;
    gdk_window_get_frame_extents(gdkWindow, &outer);
    return window.GetRect() == wxRect(outer.x, outer.y, outer.width, outer.height);
#else
    return true;
#endif
}

void UseTightPictureButton(wxWindow& button)
{
    // Themes pad a button and give it a minimum size larger than a 25-pixel
    // colour cell: the picture inside was cut down to bits of its edges.
    static GtkCssProvider* const tight = [] {
        GtkCssProvider* provider = gtk_css_provider_new();
        gtk_css_provider_load_from_data(provider, "button { padding: 0; min-width: 0; min-height: 0; }", -1, nullptr);
        return provider;
    }();
    if (GtkWidget* widget = button.GetHandle())
        gtk_style_context_add_provider(gtk_widget_get_style_context(widget), GTK_STYLE_PROVIDER(tight),
                                       GTK_STYLE_PROVIDER_PRIORITY_APPLICATION);
}

void UseClassicScrollbars(wxWindow& window)
{
    GtkWidget* widget = window.GetHandle();
    if (widget && GTK_IS_SCROLLED_WINDOW(widget))
        gtk_scrolled_window_set_overlay_scrolling(GTK_SCROLLED_WINDOW(widget), FALSE);
    for (wxWindow* child : window.GetChildren())
        if (!child->IsTopLevel())
            UseClassicScrollbars(*child);
}

bool PaintOnItsOwn(wxWindow& window)
{
    // GTK draws a child's invalid area from the top-level window down,
    // through every window below it; a window of the window system's own
    // gets expose events of its own, which draw it alone.
    GdkWindow* drawing = window.GTKGetDrawingWindow();
    if (!drawing)
        return false;
#ifdef GDK_WINDOWING_X11
    if (GDK_IS_X11_WINDOW(drawing))
        gdk_window_ensure_native(drawing);
#endif
    return true;
}

int BusyViewInterval()
{
    return 40;
}

void CancelModalDialog(wxDialog& dialog)
{
    // Message boxes and file dialogs are GTK dialogs run by GTK's own loop,
    // which only a response ends.
    GtkWidget* widget = dialog.GetHandle();
    if (widget && GTK_IS_DIALOG(widget))
        gtk_dialog_response(GTK_DIALOG(widget), GTK_RESPONSE_CANCEL);
    else if (dialog.IsModal())
        dialog.EndModal(wxID_CANCEL);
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

bool CanPlaceWindows()
{
#ifdef GDK_WINDOWING_X11
    GdkDisplay* display = gdk_display_get_default();
    return !display || GDK_IS_X11_DISPLAY(display);
#else
    return false;
#endif
}

void KeepOver(wxTopLevelWindow& window, wxWindow& owner)
{
    GtkWidget* top = owner.GetHandle() ? gtk_widget_get_toplevel(owner.GetHandle()) : nullptr;
    if (top && GTK_IS_WINDOW(top) && window.GetHandle())
        gtk_window_set_transient_for(Native(window), GTK_WINDOW(top));
}

void UseActivationToken(wxTopLevelWindow& window, const char* token)
{
    if (token && *token && window.GetHandle())
        gtk_window_set_startup_id(Native(window), token);
}

}  // namespace WindowSystem

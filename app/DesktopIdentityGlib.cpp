// DesktopIdentity.h on GTK: the Wayland app id is GLib's program name,
// which GTK otherwise takes from the program file's name ("quenlo").
#include "app/DesktopIdentity.h"

#include <gdk/gdk.h>
#include <glib.h>

namespace DesktopIdentity {

void SetProgramName()
{
    g_set_prgname(kDesktopFileId);
    // X11's window class is made from the program name too; it stays what
    // the desktop file's StartupWMClass names.
    gdk_set_program_class("Quenlo");
}

}  // namespace DesktopIdentity

#pragma once
// The one crossing between the program's byte texts and wx text, for every
// window: bytes are shown by the display rule of base/TextBytes.h (UTF-8
// when they are valid UTF-8, Windows-1252 otherwise), what the user typed
// comes back as UTF-8, and a field the user left as it was shown comes back
// as the very bytes it was loaded from.
#include <wx/string.h>

#include <string>
#include <string_view>

#include "base/TextBytes.h"

// The text a window shows for bytes.
wxString BytesToWx(std::string_view bytes);

// Text the user typed (or any text of the window itself), as UTF-8 bytes.
std::string WxToBytes(const wxString& text);

// What an edit box that was loaded with `loaded` holds now: the loaded
// bytes themselves when the box still shows them, else the typed text.
std::string EditedBytes(const wxString& text, std::string_view loaded);

#pragma once
// The one crossing between the program's byte texts and wx text, for every
// window: bytes are shown by the display rule of base/TextBytes.h (UTF-8
// when they are valid UTF-8, Windows-1252 otherwise), what the user typed
// comes back as UTF-8, and a field the user left as it was shown comes back
// as the very bytes it was loaded from.
//
// Header-only so that the window libraries of every area can use it
// without linking each other.
#include <wx/string.h>

#include <string>
#include <string_view>

#include "base/TextBytes.h"

// The text a window shows for bytes.
inline wxString BytesToWx(std::string_view bytes)
{
    if (IsValidUtf8(bytes))
        return wxString::FromUTF8(bytes.data(), bytes.size());
    const std::string utf8 = Cp1252ToUtf8(bytes);
    return wxString::FromUTF8(utf8.data(), utf8.size());
}

// Text the user typed (or any text of the window itself), as UTF-8 bytes.
inline std::string WxToBytes(const wxString& text)
{
    const wxScopedCharBuffer utf8 = text.utf8_str();
    return std::string(utf8.data(), utf8.length());
}

// What an edit box that was loaded with `loaded` holds now: the loaded
// bytes themselves when the box still shows them, else the typed text.
inline std::string EditedBytes(const wxString& text, std::string_view loaded)
{
    if (text == BytesToWx(loaded))
        return std::string(loaded);
    return WxToBytes(text);
}

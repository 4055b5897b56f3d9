/*
 * Reads one text value of the current user's registry through wxRegKey and returns it as UTF-8. A
 * missing key gives no result, a key without a readable value an empty string; callers can tell
 * them apart.
 */
#include "launch/WindowsRegistry.h"

#include <wx/buffer.h>
#include <wx/string.h>
#include <wx/msw/registry.h>

std::optional<std::string> ReadCurrentUserRegistryText(const std::string& key, const std::string& value)
{
    wxRegKey regKey(wxRegKey::HKCU, wxString::FromUTF8(key));
    if (!regKey.Exists())
        return std::nullopt;
    const wxString name = wxString::FromUTF8(value);
    wxString text;
    // raw = false expands the %NAME% references of an expandable value.
    if (!regKey.HasValue(name) || !regKey.QueryValue(name, text, false))
        return std::string();
    const wxScopedCharBuffer utf8 = text.utf8_str();
    return std::string(utf8.data(), utf8.length());
}

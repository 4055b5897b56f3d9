/*
 * Converts between byte strings and wxString, choosing UTF-8 or Windows-1252 for the text as a
 * whole.
 */
#include "base/WxTextBytes.h"

wxString BytesToWx(std::string_view bytes)
{
    if (IsValidUtf8(bytes))
        return wxString::FromUTF8(bytes.data(), bytes.size());
    const std::string utf8 = Cp1252ToUtf8(bytes);
    return wxString::FromUTF8(utf8.data(), utf8.size());
}

std::string WxToBytes(const wxString& text)
{
    const wxScopedCharBuffer utf8 = text.utf8_str();
    return std::string(utf8.data(), utf8.length());
}

std::string EditedBytes(const wxString& text, std::string_view loaded)
{
    // Compares the shown texts: a loaded Windows-1252 byte E9 stays E9, where WxToBytes would give
    // C3 A9.
    if (text == BytesToWx(loaded))
        return std::string(loaded);
    return WxToBytes(text);
}

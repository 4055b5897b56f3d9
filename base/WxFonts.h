#pragma once
// The program's two text fonts. Header-only so that the window libraries of
// every area can use them without linking each other.
#include <wx/font.h>

// Server, player, rule, user and channel lists: 10 points, sans-serif.
inline wxFont ListFont()
{
    return wxFont(10, wxFONTFAMILY_SWISS, wxFONTSTYLE_NORMAL, wxFONTWEIGHT_NORMAL, false);
}

// Chat text and the chat windows' input lines: 10 points, default family.
inline wxFont ChatFont()
{
    return wxFont(10, wxFONTFAMILY_DEFAULT, wxFONTSTYLE_NORMAL, wxFONTWEIGHT_NORMAL, false);
}

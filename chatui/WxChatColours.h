#pragma once
// The chat colours as the toolkit's colours, for the windows that paint or
// pick them.
#include <wx/colour.h>

#include <array>

#include "chatui/ChatColours.h"

inline wxColour ToWxColour(ChatRgb c)
{
    return wxColour(c.r, c.g, c.b);
}

inline std::array<wxColour, 16> WxChatPalette()
{
    std::array<wxColour, 16> palette;
    for (size_t i = 0; i < palette.size(); ++i)
        palette[i] = ToWxColour(kChatPalette[i]);
    return palette;
}

/*
 * Turns the stored colour, bold and underline settings into one string of format codes, checking a
 * colour index before it is written.
 */
#include "chatui/OwnStylePrefix.h"

#include <cstdio>

#include "base/UserSettings.h"
#include "chatui/FormatCodes.h"

namespace {

bool IsPaletteIndex(int32_t index)
{
    return index >= 0 && index <= 15;
}

// Always two digits for 0..15: a plain "4" before a message starting with "2" would read as colour
// 42.
std::string TwoDigits(int32_t index)
{
    char buf[8];
    std::snprintf(buf, sizeof buf, "%02d", static_cast<int>(index));
    return buf;
}

}  // namespace

std::string OwnStylePrefix(const UserSettings& s)
{
    std::string prefix;
    // Text colour 4, background 1 and bold give 0x03, "04,01", 0x02. With a background index of
    // 16, "04" stays and the "," part is left out.
    if (s.UseTextColour && IsPaletteIndex(s.TextColourIndex)) {
        prefix += kColourCode;
        prefix += TwoDigits(s.TextColourIndex);
        if (s.UseBackgroundColour && IsPaletteIndex(s.BackgroundColourIndex))
            prefix += "," + TwoDigits(s.BackgroundColourIndex);
    }
    if (s.BoldText)
        prefix += kBoldCode;
    if (s.UnderlineText)
        prefix += kUnderlineCode;
    return prefix;
}

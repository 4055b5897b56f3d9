/*
 * Checks the format codes put before the user's own text for the chosen settings: colours first,
 * then bold, then underline, and nothing when no style is on.
 */
#include <gtest/gtest.h>

#include "base/UserSettings.h"
#include "chatui/OwnStylePrefix.h"

namespace {

struct Case {
    bool text, background, bold, underline;
    int textIndex, backgroundIndex;
    std::string expected;
};

TEST(OwnStylePrefix, Table)
{
    // Colours are written with two digits, since a reader takes up to two and would swallow a
    // digit that opens the message. A text colour outside 0 to 15 drops the whole colour code; a
    // bad background drops only itself.
    const Case cases[] = {
        {false, false, false, false, 1, 0, ""},
        {true, false, false, false, 4, 0, "\x03" "04"},
        {true, true, false, false, 4, 1, "\x03" "04,01"},
        {false, true, false, false, 4, 1, ""},  // background never without text colour
        {true, true, true, true, 12, 15, "\x03" "12,15\x02\x1F"},
        {false, false, true, false, 1, 0, "\x02"},
        {false, false, false, true, 1, 0, "\x1F"},
        {false, true, true, true, 1, 0, "\x02\x1F"},
        {true, false, false, false, 123, 0, ""},  // out of range: no code at all
        {true, true, false, false, -1, 3, ""},
        {true, true, false, false, 3, 16, "\x03" "03"},
    };
    for (const Case& c : cases) {
        UserSettings s;
        s.UseTextColour = c.text;
        s.UseBackgroundColour = c.background;
        s.BoldText = c.bold;
        s.UnderlineText = c.underline;
        s.TextColourIndex = c.textIndex;
        s.BackgroundColourIndex = c.backgroundIndex;
        EXPECT_EQ(OwnStylePrefix(s), c.expected) << c.textIndex << "," << c.backgroundIndex;
    }
}

}  // namespace

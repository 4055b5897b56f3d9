// Tooltips of the server list: cut cells and the open/closed picture.
#include <gtest/gtest.h>

#include "browser/ServerListTips.h"
#include "browser/ServerViewText.h"

namespace {

const std::string kOpen = "Green tick: open, the game takes new players (game mode \"openplaying\")";

// The sentence about the picture belongs to the server column alone; the other columns give their
// text when it is cut and nothing otherwise. A cut server cell gets both, parted by a line break.
// The mode must match "openplaying" to the letter, and the single byte E9 comes out as the two
// UTF-8 bytes C3 A9.
TEST(ServerListTips, TextForEachCell)
{
    const struct {
        int column;
        const char* shown;
        bool cut;
        const char* mode;
        std::string tip;
    } cases[] = {
        {ServerColumnServer, "Long name", false, "openplaying", kOpen},
        {ServerColumnServer, "Long name", true, "openplaying", "Long name\n" + kOpen},
        {ServerColumnServer, "X", false, "OpenPlaying", "Red cross: not open for joining (game mode \"OpenPlaying\")"},
        {ServerColumnServer, "X", false, "", "Red cross: not open for joining (game mode \"\")"},
        {ServerColumnServer, "X", false, "caf\xe9", "Red cross: not open for joining (game mode \"caf\xc3\xa9\")"},
        {ServerColumnWorld, "A long world name", true, "openplaying", "A long world name"},
        {ServerColumnWorld, "short", false, "openplaying", ""},
        {ServerColumnPing, "12", false, "closed", ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ServerCellTip(c.column, c.shown, c.cut, c.mode), c.tip) << c.shown << " " << c.column;
}

TEST(ServerListTips, AHugeGameModeIsShortened)
{
    const std::string tip = ServerCellTip(ServerColumnServer, "X", false, std::string(5000, 'm'));
    // Only the first 40 of the 5000 characters are shown.
    EXPECT_EQ(tip, "Red cross: not open for joining (game mode \"" + std::string(40, 'm') + "\")");
}

TEST(ServerListTips, CellCutsText)
{
    // 80 + 20 just fills 100 and fits, 81 + 20 is one too many, and 20 alone already exceeds 10.
    EXPECT_FALSE(CellCutsText(80, 100, 20));
    EXPECT_TRUE(CellCutsText(81, 100, 20));
    EXPECT_TRUE(CellCutsText(0, 10, 20));
}

}  // namespace

/*
 * Builds a cell's tooltip from up to two parts, and decides by pixel widths whether a cell cuts
 * its text.
 */
#include "browser/ServerListTips.h"

#include "base/TextBytes.h"
#include "browser/ServerViewText.h"

std::string ServerCellTip(int column, std::string_view shown, bool cut, std::string_view gameMode)
{
    std::string tip;
    if (cut)
        tip = std::string(shown);
    if (column == ServerColumnServer) {
        if (!tip.empty())
            tip += "\n";
        if (IsOpenGameMode(gameMode))
            tip += "Green tick: open, the game takes new players (game mode \"openplaying\")";
        else
            tip += "Red cross: not open for joining (game mode \"" + DisplayUtf8(gameMode.substr(0, 40)) + "\")";
    }
    return tip;
}

bool CellCutsText(int textWidth, int columnWidth, int reserved)
{
    // True means cut; an exact fit is not: 90 + 10 in a column of 100 gives false.
    return textWidth + reserved > columnWidth;
}

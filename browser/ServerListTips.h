#pragma once
// Tooltips of the server list: the whole text of a cell that is too narrow
// for it, and over a server's name what its picture means.
#include <string>
#include <string_view>

// `shown`: the cell's text (UTF-8); `cut`: the cell is narrower than the
// text; `gameMode`: the server's game mode (bytes), which decides the
// picture. Empty when there is nothing to tell.
std::string ServerCellTip(int column, std::string_view shown, bool cut, std::string_view gameMode);

// Whether a text of `textWidth` pixels fits a column of `columnWidth`
// pixels that also holds `reserved` pixels of picture and margins.
bool CellCutsText(int textWidth, int columnWidth, int reserved);

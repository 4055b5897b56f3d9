// Tooltips on the cells of the server list, found under the mouse the way
// the list's own drawing places them.
#include "BrowserTestRig.h"
#include "browser/ListCellTips.h"
#include "browser/ServerListTips.h"
#include "browser/ServerViewText.h"

using browsertest::Named;

namespace {

// A point inside the cell (row, column), in the coordinates of the window
// the rows are drawn in.
wxPoint CellPoint(wxListCtrl* list, const ListCellTips& tips, long row, int column)
{
    wxRect rect;
    EXPECT_TRUE(list->GetItemRect(row, rect));
    int x = 5;
    for (int c = 0; c < column; ++c)
        x += list->GetColumnWidth(c);
    wxWindow* rows = tips.RowsWindow();
    const int y = rect.y + rect.height / 2 - (rows == list ? 0 : rows->GetPosition().y);
    return wxPoint(x, y);
}

TEST(ListCellTips, ServerListTellsCutNamesAndWhatThePictureMeans)
{
    browsertest::Rig rig;
    ListCellTips tips(rig.serverList, [&](long row, int column, bool cut) {
        const ServerRecord* server = rig.browser->ServerForRow(row);
        return server ? ServerCellTip(column, rig.Cell(row, column), cut, server->status.Field(StatusField::GameMode)) : std::string();
    });
    rig.Connect();
    const std::string longName = "A server whose name is far too long for the column it is shown in";
    rig.Announce(2, [&](int i) {
        fixtures::ReplyContent c = Named(i == 0 ? "Short" : longName);
        c.gameMode = i == 0 ? "openplaying" : "closedplaying";
        return c;
    });
    ASSERT_TRUE(rig.WaitForRows(2));
    rig.serverList->SetColumnWidth(0, 150);
    guitest::Pump();
    const long shortRow = rig.Cell(0, 0) == "Short" ? 0 : 1;
    const long longRow = 1 - shortRow;

    EXPECT_EQ(tips.TipAt(CellPoint(rig.serverList, tips, shortRow, 0)),
              "Green tick: open, the game takes new players (game mode \"openplaying\")");
    EXPECT_EQ(tips.TipAt(CellPoint(rig.serverList, tips, longRow, 0)),
              longName + "\nRed cross: not open for joining (game mode \"closedplaying\")");
    EXPECT_EQ(tips.TipAt(CellPoint(rig.serverList, tips, shortRow, ServerColumnPing)), "");

    // Wide enough, the name is not repeated.
    rig.serverList->SetColumnWidth(0, 1200);
    guitest::Pump();
    EXPECT_EQ(tips.TipAt(CellPoint(rig.serverList, tips, longRow, 0)),
              "Red cross: not open for joining (game mode \"closedplaying\")");
    // Below the last row there is no cell.
    EXPECT_EQ(tips.TipAt(wxPoint(5, rig.serverList->GetClientSize().y - 3)), "");
}

}  // namespace

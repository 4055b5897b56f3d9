// Finding a server in the main window, typed and clicked for real (XTest):
// the filter field keeps the matching rows, Down goes to the first of them,
// Escape shows all again, and a click on a header sorts by its column.
#include <gtest/gtest.h>
#include <wx/checkbox.h>
#include <wx/menu.h>
#include <wx/statusbr.h>
#include <wx/uiaction.h>

#include <algorithm>
#include <cctype>
#include <fstream>
#include <sstream>

#include "DevnetProcess.h"
#include "FrameFixture.h"
#include "app/FrameIds.h"
#include "app/ServerFinder.h"
#include "browser/SavedServers.h"
#include "browser/ServerBrowser.h"
#include "browser/ServerListCtrl.h"

using namespace guitest;

namespace {

// Works byte by byte. The unsigned char parameter matters because tolower is undefined for
// negative values, which the bytes of non-ASCII names can be where char is signed.
std::string Lower(std::string s)
{
    std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return std::tolower(c); });
    return s;
}

std::string Cell(wxListCtrl* list, long row, int col)
{
    return std::string(list->GetItemText(row, col).utf8_str());
}

class ServerFinderTest : public FrameTest {
protected:
    // The saved servers file and the settings are written before the frame is made, so both are
    // there when it starts. Endpoints begin closed and two are then pointed at the local test
    // network. A failed assert leaves this helper early, with list and field still null.
    void Start(int servers, const std::string& savedServers = "")
    {
        if (!savedServers.empty())
            std::ofstream(kSavedServersFileName, std::ios::binary) << savedServers;
        devnet = std::make_unique<DevnetProcess>(servers, "--static --seed 5");
        ASSERT_TRUE(devnet->Running());
        ServerEndpoints e = ClosedEndpoints();
        e.globalPort = devnet->GlobalPort();
        e.queryPort = devnet->QueryPort();
        // Without stored settings the frame would open the options dialog and be disabled, and
        // typed keys would not reach it.
        UserSettings s;
        s.Nickname = "finder";
        WriteSettings(s);
        MakeFrame(e);
        list = frame->ServerList();
        field = frame->Finder()->FilterField();
    }
    // Simulated keys go to whichever window has the focus, so this keeps asking until the frame is
    // active and the window has it. The short pump gives the window manager time to act between
    // tries.
    bool Focus(wxWindow* w)
    {
        return WaitFor([&] {
            if (wxWindow::FindFocus() != w) {
                frame->Raise();
                w->SetFocus();
                PumpFor(20);
            }
            return frame->IsActive() && wxWindow::FindFocus() == w;
        }, 10000);
    }
    // A real click in the middle of this column's header, long enough after
    // the last that the two are no double click.
    void ClickHeader(int column)
    {
        PumpFor(700);
        // Adds up the widths to the left, then half of the column's own: with widths 100, 50 and
        // 80, column 2 is clicked at 100 + 50 + 40 = 190. This needs the list not to be scrolled
        // sideways.
        int x = 0;
        for (int c = 0; c < column; ++c)
            x += list->GetColumnWidth(c);
        const wxPoint at = list->ClientToScreen(wxPoint(x + list->GetColumnWidth(column) / 2, 8));
        wxUIActionSimulator sim;
        sim.MouseMove(at);
        PumpFor(50);
        sim.MouseClick();
        PumpFor(100);
    }
    std::unique_ptr<DevnetProcess> devnet;
    // Both belong to the frame and are set at the end of Start.
    ServerListCtrl* list = nullptr;
    wxTextCtrl* field = nullptr;
};

}  // namespace

TEST_F(ServerFinderTest, TypingFiltersDownSelectsEscapeClearsAndHeadersSort)
{
    constexpr int kServers = 80;
    Start(kServers);
    ASSERT_TRUE(WaitFor([&] { return list->GetItemCount() == kServers; }, 10000)) << list->GetItemCount();
    // With nothing typed the rows are the servers in the order of their replies.
    EXPECT_FALSE(frame->Browser()->Filter().Active());

    // A word of one server's name, typed in upper case.
    const std::string name = Cell(list, 9, 0);
    // Up to four characters from a name on screen, so the test does not depend on which names the
    // network makes up.
    const std::string word = name.substr(0, std::min<size_t>(4, name.size()));
    ASSERT_FALSE(word.empty());
    wxUIActionSimulator sim;
    // The focus starts in the list, so that Ctrl+F has to move it.
    ASSERT_TRUE(Focus(list));
    sim.Char('F', wxMOD_CONTROL);
    ASSERT_TRUE(WaitFor([&] { return wxWindow::FindFocus() == field; })) << "Ctrl+F puts the focus in the field";
    std::string upper = word;
    std::transform(upper.begin(), upper.end(), upper.begin(), [](unsigned char c) { return std::toupper(c); });
    sim.Text(upper.c_str());
    // Keys arrive one at a time, so wait for the whole word. Both sides are lowered because the
    // case the filter keeps does not matter here.
    ASSERT_TRUE(WaitFor([&] { return Lower(frame->Browser()->Filter().text) == Lower(word); })) << upper;
    PumpFor(100);
    const long shown = list->GetItemCount();
    // The filter must keep some rows and drop some; either end alone would also fit a filter that
    // does nothing or hides everything.
    EXPECT_GT(shown, 0);
    EXPECT_LT(shown, kServers);
    bool found = false;
    for (long row = 0; row < shown; ++row) {
        const ServerRecord* server = frame->Browser()->ServerForRow(row);
        ASSERT_NE(server, nullptr);
        found = found || Cell(list, row, 0) == name;
        // Gathers the first three columns and the player names, where a match is allowed. The bars
        // stop a match from running across two cells: "ab" and "cd" give "ab|cd", which does not
        // contain "bc".
        std::string text = Lower(Cell(list, row, 0) + "|" + Cell(list, row, 1) + "|" + Cell(list, row, 2));
        for (int p = 0; p < server->status.StoredPlayers(); ++p)
            text += "|" + Lower(std::string(server->status.Player(p, PlayerField::Name)));
        EXPECT_NE(text.find(Lower(word)), std::string::npos) << text;
    }
    EXPECT_TRUE(found) << name;

    // Down: the list has the focus and its first row is selected, ready for F6.
    sim.Char(WXK_DOWN);
    ASSERT_TRUE(WaitFor([&] { return wxWindow::FindFocus() == list && list->IsRowSelected(0); }));
    EXPECT_EQ(frame->Browser()->RowToJoin(), 0);
    EXPECT_TRUE(frame->GetMenuBar()->IsEnabled(ID_MENU_JOIN_GAME));
    // Remembered by address and port, because the server's row number changes when the filter or
    // the order does.
    const std::string selected = frame->Browser()->ServerForRow(0)->address + ":" +
                                 frame->Browser()->ServerForRow(0)->port;

    // Escape empties the field: every server again, the selection on its server.
    ASSERT_TRUE(Focus(field));
    sim.Char(WXK_ESCAPE);
    ASSERT_TRUE(WaitFor([&] { return list->GetItemCount() == kServers; }));
    EXPECT_TRUE(field->IsEmpty());
    const long back = frame->Browser()->RowToJoin();
    // The row has to be valid before it is used to look up a server.
    ASSERT_GE(back, 0);
    EXPECT_EQ(frame->Browser()->ServerForRow(back)->address + ":" + frame->Browser()->ServerForRow(back)->port,
              selected);

    // Ping: ascending, then descending, then the order of arrival.
    const std::vector<std::string> arrival = [&] {
        // Taken with no filter and no sorting on, to compare with after the third header click.
        std::vector<std::string> names;
        for (long row = 0; row < kServers; ++row)
            names.push_back(Cell(list, row, 0));
        return names;
    }();
    // Compared as numbers, since as text "100" would come before "20". A cell that does not start
    // with a number makes stol throw and fails the test.
    auto pings = [&] {
        std::vector<long> p;
        for (long row = 0; row < list->GetItemCount(); ++row)
            p.push_back(std::stol(Cell(list, row, 4)));
        return p;
    };
    ClickHeader(4);
    ASSERT_TRUE(WaitFor([&] { return list->GetSortIndicator() == 4; }));
    EXPECT_TRUE(list->IsAscendingSortIndicator());
    std::vector<long> p = pings();
    EXPECT_TRUE(std::is_sorted(p.begin(), p.end()));
    EXPECT_EQ(list->GetItemCount(), kServers);
    // Sorting moves rows, and the selection has to move with its server instead of staying on the
    // old row number.
    const long moved = frame->Browser()->RowToJoin();
    ASSERT_GE(moved, 0);
    EXPECT_TRUE(list->IsRowSelected(moved));
    EXPECT_EQ(frame->Browser()->ServerForRow(moved)->address + ":" + frame->Browser()->ServerForRow(moved)->port,
              selected);

    ClickHeader(4);
    ASSERT_TRUE(WaitFor([&] { return !list->IsAscendingSortIndicator(); }));
    p = pings();
    // Read from the end, a descending column is ascending: 90, 40, 12 becomes 12, 40, 90. Equal
    // pings are fine in both directions.
    EXPECT_TRUE(std::is_sorted(p.rbegin(), p.rend()));

    ClickHeader(4);
    // An indicator of -1 means that no column is sorted, and the names must then match the order
    // noted before the first click.
    ASSERT_TRUE(WaitFor([&] { return list->GetSortIndicator() == -1; }));
    for (long row = 0; row < kServers; ++row)
        EXPECT_EQ(Cell(list, row, 0), arrival[static_cast<size_t>(row)]) << row;
}

TEST_F(ServerFinderTest, AFavouriteIsKeptInItsFileAndTheToggleShowsOnlyFavourites)
{
    constexpr int kServers = 30;
    // The favourite in the file is at an address that the global server does not list.
    Start(kServers, "quenlo_servers 1\nfavourite 127.0.0.250 19711\n");
    ASSERT_TRUE(WaitFor([&] { return list->GetItemCount() == kServers; }, 10000)) << list->GetItemCount();
    const ServerRecord* server = frame->Browser()->ServerForRow(12);
    ASSERT_NE(server, nullptr);
    // Copied out, so later checks do not depend on a record pointer while the list changes.
    const std::string address = server->address, port = server->port;
    list->SetItemState(12, wxLIST_STATE_SELECTED, wxLIST_STATE_SELECTED);
    Pump();
    wxCommandEvent toggle(wxEVT_MENU, ID_MENU_TOGGLE_FAVOURITE);
    frame->GetEventHandler()->ProcessEvent(toggle);
    EXPECT_TRUE(frame->Browser()->Saved().IsFavourite(address, port));
    std::stringstream file;
    file << std::ifstream(kSavedServersFileName, std::ios::binary).rdbuf();
    // The whole file is compared: the old favourite keeps its place and the new one is added after
    // it.
    EXPECT_EQ(file.str(), "quenlo_servers 1\nfavourite 127.0.0.250 19711\nfavourite " + address + " " + port + "\n");

    wxCheckBox* only = frame->Finder()->FavouritesBox();
    // SetValue sends no event, so the tick is followed by one made by hand.
    only->SetValue(true);
    wxCommandEvent ticked(wxEVT_CHECKBOX, only->GetId());
    ticked.SetEventObject(only);
    only->GetEventHandler()->ProcessEvent(ticked);
    // One row and not two, because the unlisted favourite has no row. There is no wait, so the
    // list must be refilled before the event returns.
    ASSERT_EQ(list->GetItemCount(), 1);
    EXPECT_EQ(frame->Browser()->ServerForRow(0)->address, address);
    EXPECT_TRUE(list->IsRowSelected(0));
    EXPECT_TRUE(frame->GetMenuBar()->IsChecked(ID_MENU_FAVOURITES_ONLY));

    // The favourite the global server does not list says so.
    frame->Finder()->FillSavedMenus();
    // Menu ids run on from the first one in the order of the file, so the unlisted favourite comes
    // first.
    wxMenuItem* first = frame->GetMenuBar()->FindItem(ID_MENU_SAVED_FIRST);
    wxMenuItem* second = frame->GetMenuBar()->FindItem(ID_MENU_SAVED_FIRST + 1);
    ASSERT_NE(first, nullptr);
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(first->GetItemLabelText(), "127.0.0.250:19711 (not listed)");
    EXPECT_EQ(second->GetItemLabelText().find("(not listed)"), wxString::npos);

    // Removed again: it leaves the view at once.
    frame->GetEventHandler()->ProcessEvent(toggle);
    EXPECT_EQ(list->GetItemCount(), 0);
    EXPECT_FALSE(frame->Browser()->Saved().IsFavourite(address, port));
}

TEST_F(ServerFinderTest, TheStatusBarCountsServersAndTellsTheLinks)
{
    constexpr int kServers = 40;
    Start(kServers);
    ASSERT_TRUE(WaitFor([&] { return list->GetItemCount() == kServers; }, 10000)) << list->GetItemCount();
    EXPECT_EQ(frame->GetStatusBar(), nullptr);
    wxCommandEvent on(wxEVT_MENU, ID_MENU_STATUS_BAR);
    // A menu event carries the new check state in its int: 1 shows the bar, and 0 below removes
    // it.
    on.SetInt(1);
    frame->GetEventHandler()->ProcessEvent(on);
    wxStatusBar* bar = frame->GetStatusBar();
    ASSERT_NE(bar, nullptr);
    EXPECT_TRUE(frame->GetMenuBar()->IsChecked(ID_MENU_STATUS_BAR));
    // Inside this test the name hides the fixture's text field.
    auto field = [&](int i) { return std::string(bar->GetStatusText(i).utf8_str()); };
    EXPECT_EQ(field(1), "40 servers, 40 shown");
    EXPECT_EQ(field(2), "Global server: connected");
    EXPECT_EQ(field(4), "");  // no queries out

    // The control character in front occurs in no server's text, so nothing matches: the shown
    // count drops to 0 while the total stays at 40.
    frame->Browser()->SetServerFilter(ServerFilter{"\x01no such text", false, false, false, 0, false});
    ASSERT_TRUE(WaitFor([&] { return field(1) == "40 servers, 0 shown"; }, 2000)) << field(1);

    frame->Browser()->DisconnectGlobalServer();
    // Matched as a prefix, because the time that follows differs from run to run.
    ASSERT_TRUE(WaitFor([&] { return field(2).rfind("Global server: disconnected at ", 0) == 0; }, 2000)) << field(2);

    wxCommandEvent off(wxEVT_MENU, ID_MENU_STATUS_BAR);
    off.SetInt(0);
    frame->GetEventHandler()->ProcessEvent(off);
    EXPECT_EQ(frame->GetStatusBar(), nullptr);
}

/*
 * Runs the real main window against a development network in a child process and checks that the
 * lists, menus and toolbar follow what the network sends. Start launches the network, writes a
 * settings file and builds the window on the network's ports. From there the replies come in
 * through the event loop, so the tests wait for a state with WaitFor before they compare. The
 * window is destroyed in TearDown and the network only with the fixture, so the network object
 * outlives the window that talks to it.
 */
#include <gtest/gtest.h>

#include <set>

#include "DevnetProcess.h"
#include "FrameFixture.h"
#include "app/FrameIds.h"
#include "browser/ServerBrowser.h"
#include "chatui/ChatCtrl.h"
#include "chatui/ServerDlg.h"
#include "chatui/WxChatView.h"

using namespace guitest;

namespace {

// Joins all the lines of the status window with newlines, so a test can look for a message
// wherever it stands. The status window must exist by then, as its pointer is used unchecked.
std::string StatusText(VandorClientFrm* frame)
{
    std::string out;
    const ChatLineStore& store = frame->WxView()->StatusWindow()->ChatBox()->Store();
    for (size_t i = 0; i < store.LineCount(); ++i)
        out.append(store.LineText(i)).append("\n");
    return out;
}

std::string Cell(wxListCtrl* list, long row, int col)
{
    return std::string(list->GetItemText(row, col).utf8_str());
}

// The handler has run when this returns, so what it changes directly can be checked on the next
// line. The event goes straight to the frame, whether or not the menu item is enabled.
void Command(wxWindow* frame, int id)
{
    wxCommandEvent ev(wxEVT_MENU, id);
    frame->GetEventHandler()->ProcessEvent(ev);
}

class BrowserDevnetTest : public FrameTest {
protected:
    void Start(int servers, const std::string& extra)
    {
        // The constructor waits for the line that names the ports, so they are known, or Running()
        // is false, once it returns.
        devnet = std::make_unique<DevnetProcess>(servers, extra);
        ASSERT_TRUE(devnet->Running());
        // The chat port stays one where nothing listens; only the two ports of the network are
        // replaced.
        ServerEndpoints e = ClosedEndpoints();
        e.globalPort = devnet->GlobalPort();
        e.queryPort = devnet->QueryPort();
        // The file has to be there before the window is built: without it the window takes this
        // for a first run and opens the Options dialog.
        UserSettings s;
        WriteSettings(s);
        MakeFrame(e);
    }
    std::unique_ptr<DevnetProcess> devnet;
};

}  // namespace

TEST_F(BrowserDevnetTest, TheListFillsFromTheDevelopmentNetworkAndFollowsTheCommands)
{
    Start(200, "--static --seed 11");
    wxListCtrl* servers = frame->ServerList();
    ASSERT_TRUE(WaitFor([&] { return servers->GetItemCount() == 200; }, 10000)) << servers->GetItemCount();
    EXPECT_NE(StatusText(frame).find("Connected to global server."), std::string::npos);
    EXPECT_TRUE(frame->GetMenuBar()->IsEnabled(ID_MENU_REFRESH));
    EXPECT_FALSE(frame->GetMenuBar()->IsEnabled(ID_MENU_CONNECT_GLOBAL));
    EXPECT_TRUE(frame->ToolBar()->GetToolState(ID_TOOL_GLOBAL));
    // Every row has a name, a mode and a "players/max" count.
    for (long row : {0L, 57L, 199L}) {
        EXPECT_FALSE(Cell(servers, row, 0).empty());
        EXPECT_NE(Cell(servers, row, 3).find('/'), std::string::npos) << Cell(servers, row, 3);
    }

    // Selecting a row shows its rules and enables Join.
    servers->SetItemState(3, wxLIST_STATE_SELECTED, wxLIST_STATE_SELECTED);
    ASSERT_TRUE(WaitFor([&] { return frame->InfoList()->GetItemCount() == 14; }));
    EXPECT_EQ(Cell(frame->InfoList(), 0, 0), "First Base Complete");
    EXPECT_EQ(Cell(frame->InfoList(), 2, 1), "vandor");
    // Ties the details to the selected row: the server name among the rules must be the one in row
    // 3 of the list.
    EXPECT_EQ(Cell(frame->InfoList(), 5, 1), Cell(servers, 3, 0));
    EXPECT_TRUE(frame->GetMenuBar()->IsEnabled(ID_MENU_JOIN_GAME));

    // Refresh rebuilds the list from the replies.
    Command(frame, ID_MENU_REFRESH);
    // Checked without waiting: the command itself drops the selection and the details, before new
    // replies arrive.
    EXPECT_FALSE(frame->GetMenuBar()->IsEnabled(ID_MENU_JOIN_GAME));
    EXPECT_EQ(frame->InfoList()->GetItemCount(), 0);
    EXPECT_TRUE(WaitFor([&] { return servers->GetItemCount() == 200; }, 10000));

    // Disconnecting empties only the server list and says so on a new page.
    servers->SetItemState(5, wxLIST_STATE_SELECTED, wxLIST_STATE_SELECTED);
    // Refresh emptied the details, so they are filled again to give the disconnect something it
    // must leave alone.
    ASSERT_TRUE(WaitFor([&] { return frame->InfoList()->GetItemCount() == 14; }));
    Command(frame, ID_MENU_DISCONNECT_GLOBAL);
    EXPECT_EQ(servers->GetItemCount(), 0);
    EXPECT_EQ(frame->InfoList()->GetItemCount(), 14);
    EXPECT_FALSE(frame->GetMenuBar()->IsEnabled(ID_MENU_JOIN_GAME));
    EXPECT_FALSE(frame->GetMenuBar()->IsEnabled(ID_MENU_REFRESH));
    EXPECT_TRUE(frame->GetMenuBar()->IsEnabled(ID_MENU_CONNECT_GLOBAL));
    EXPECT_NE(StatusText(frame).find("Disconnected from global server."), std::string::npos);
    ASSERT_EQ(frame->ChatNotebook()->GetPageCount(), 1u);
    EXPECT_EQ(frame->ChatNotebook()->GetPageText(0), "Notification");

    Command(frame, ID_MENU_CONNECT_GLOBAL);
    EXPECT_TRUE(WaitFor([&] { return servers->GetItemCount() == 200; }, 10000));
}

TEST_F(BrowserDevnetTest, ChangesAndRemovalsKeepRowsInStepWithTheDirectory)
{
    Start(60, "--seed 5 --change-rate 200");
    wxListCtrl* servers = frame->ServerList();
    // Servers come and go while the list fills, so it need not ever stand at exactly 60 rows.
    ASSERT_TRUE(WaitFor([&] { return servers->GetItemCount() >= 55; }, 10000));
    // Until servers have both come and gone.
    const ServerDirectory& dir = frame->Browser()->Directory();
    std::set<int32_t> first;
    for (int i = 0; i < dir.Count(); ++i)
        first.insert(dir.Server(i).id);
    // With 58 ids at the start, 57 of them left and one new id ends the wait; all 58 and a new one
    // do not, as nothing has gone yet.
    ASSERT_TRUE(WaitFor([&] {
        size_t kept = 0;
        bool added = false;
        for (int i = 0; i < dir.Count(); ++i) {
            if (first.count(dir.Server(i).id))
                ++kept;
            else
                added = true;
        }
        return added && kept < first.size();
    }, 20000));
    // Whatever came and went, every row belongs to exactly one record.
    long rows = servers->GetItemCount();
    // Counts the records that claim each row. No events run between reading the row count and the
    // end of the loop, so both sides describe the same moment. Two records on one row show as 2, a
    // row without a record as 0.
    std::vector<int> owners(static_cast<size_t>(rows), 0);
    EXPECT_EQ(dir.RowCount(), rows);
    for (int i = 0; i < dir.Count(); ++i) {
        int32_t row = dir.RowOf(i);
        // Guards the index below. A negative row passes here and is skipped, as that record stands
        // in no row.
        ASSERT_LT(row, rows);
        if (row >= 0)
            ++owners[static_cast<size_t>(row)];
    }
    for (long r = 0; r < rows; ++r)
        EXPECT_EQ(owners[static_cast<size_t>(r)], 1) << "row " << r;
}

TEST_F(BrowserDevnetTest, F6AndADoubleClickStartTheGameJoinedToTheSelectedServer)
{
    // A fake game that writes down its working directory and arguments.
    auto game = workDir.path() / "Games" / "Vandor";
    std::filesystem::create_directories(game);
    auto record = workDir.path() / "record.txt";
    {
        // The script writes to a temporary name and renames it at the end, so once record.txt
        // exists it is complete and can be read at once.
        std::ofstream script(game / "Vandor.exe");
        script << "#!/bin/sh\n{ pwd; for a in \"$@\"; do echo \"$a\"; done; } > '" << record.string() << ".tmp'\n"
               << "mv '" << record.string() << ".tmp' '" << record.string() << "'\n";
    }
    // A file made by ofstream is not executable. The block above has closed it, so the whole
    // script is on disk before it is run.
    std::filesystem::permissions(game / "Vandor.exe", std::filesystem::perms::owner_all);

    Start(20, "--static --seed 3");
    ASSERT_TRUE(WaitFor([&] { return frame->ServerList()->GetItemCount() == 20; }, 10000));
    frame->Settings().Nickname = "Big Bob";
    frame->Settings().FindPathAutomatically = false;
    frame->Settings().GamePath = game.string() + "/";
    frame->Settings().GameParameters = "-window";
    // The game must start in its own folder without moving the browser's working directory, which
    // is compared again after the start.
    const auto before = std::filesystem::current_path();

    frame->ServerList()->SetItemState(4, wxLIST_STATE_SELECTED, wxLIST_STATE_SELECTED);
    Pump();
    const ServerRecord* server = frame->Browser()->ServerForRow(4);
    ASSERT_NE(server, nullptr);
    Command(frame, ID_MENU_JOIN_GAME);
    ASSERT_TRUE(WaitFor([&] { return std::filesystem::exists(record); }, 5000));
    std::ifstream in(record);
    std::vector<std::string> lines;
    for (std::string l; std::getline(in, l);)
        lines.push_back(l);
    // The configured path names the nickname bare, so it splits into words.
    EXPECT_EQ(lines, (std::vector<std::string>{game.string(), "-join", server->address, "-name", "Big", "Bob",
                                               "-port", server->port, "-window"}));
    EXPECT_EQ(std::filesystem::current_path(), before);

    // A double click (item activated) on another row joins that row.
    std::filesystem::remove(record);
    // The old record is gone, so a new one proves a second start. Row 4 was the one selected
    // above, so getting the address of row 7 shows that the event's row decides.
    wxListEvent activated(wxEVT_LIST_ITEM_ACTIVATED, frame->ServerList()->GetId());
    activated.SetEventObject(frame->ServerList());
    activated.m_itemIndex = 7;
    frame->ServerList()->GetEventHandler()->ProcessEvent(activated);
    ASSERT_TRUE(WaitFor([&] { return std::filesystem::exists(record); }, 5000));
    std::ifstream again(record);
    std::string cwd, join, address;
    std::getline(again, cwd);
    std::getline(again, join);
    std::getline(again, address);
    EXPECT_EQ(address, frame->Browser()->ServerForRow(7)->address);
}

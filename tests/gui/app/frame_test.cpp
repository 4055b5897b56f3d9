/*
 * Checks the main window's starting state, its enabling and closing, and the files it reads at
 * start and writes at exit. Tests that build a window put the settings and layout files in the
 * working directory first, because MakeFrame reads them. DestroyFrame leaves the way Exit does and
 * writes the layout, so a test that checks the file calls it itself and then reads the file back.
 * Sizes and window states are settled by the window manager, so they are waited for where a test
 * changes them.
 */
#include <gtest/gtest.h>
#include <wx/display.h>
#include <wx/menu.h>
#include <wx/testing.h>

#include "FrameFixture.h"
#include "app/AboutBox.h"
#include "app/BuildVersion.h"
#include "app/FrameIds.h"
#include "chatui/ChatCtrl.h"
#include "chatui/ServerDlg.h"
#include "chatui/WxChatView.h"

using namespace guitest;

namespace {

// All other settings keep their defaults. With an empty nickname the file still counts as present,
// so no first-run dialog opens, yet the chat does not connect by itself.
UserSettings WithNick(const std::string& nick)
{
    UserSettings s;
    s.Nickname = nick;
    return s;
}

// Returns the headings from left to right, so one comparison covers their number, order and text.
std::vector<std::string> Columns(wxListCtrl* list)
{
    std::vector<std::string> out;
    for (int i = 0; i < list->GetColumnCount(); ++i) {
        wxListItem item;
        // The mask tells GetColumn which fields are wanted; here just the heading's text.
        item.SetMask(wxLIST_MASK_TEXT);
        list->GetColumn(i, item);
        out.push_back(item.GetText().ToStdString());
    }
    return out;
}

}  // namespace

TEST_F(FrameTest, StartsWithTheControlsMenusAndToolsInTheirInitialState)
{
    WriteSettings(WithNick(""));
    MakeFrame();
    EXPECT_EQ(frame->GetTitle(), "Quenlo Server Browser");
    EXPECT_EQ(frame->GetName(), "Quenlo Server Browser");
    EXPECT_EQ(frame->GetId(), 1);

    // Each control is found by its name and then checked for its id, so a change to either one
    // fails here.
    struct Named {
        const char* name;
        int id;
    } controls[] = {{"ServerList", 1011}, {"PlayerList", 1013}, {"InfoList", 1015}, {"toolbar", 1027}};
    for (const auto& c : controls) {
        wxWindow* w = Find(c.name, frame);
        ASSERT_NE(w, nullptr) << c.name;
        EXPECT_EQ(w->GetId(), c.id) << c.name;
    }
    EXPECT_EQ(frame->MainSplitter()->GetId(), 1001);
    EXPECT_EQ(frame->BrowserSplitter()->GetId(), 1002);
    EXPECT_EQ(frame->DetailsSplitter()->GetId(), 1012);
    EXPECT_EQ(frame->ChatNotebook()->GetId(), 1058);
    EXPECT_EQ(frame->MainSplitter()->GetName(), "splitter");

    EXPECT_EQ(Columns(frame->ServerList()),
              (std::vector<std::string>{"Server", "Mode", "World", "Players", "Ping"}));
    EXPECT_EQ(Columns(frame->PlayerList()), (std::vector<std::string>{"Player Name", "Score", "Team", "Ping"}));
    EXPECT_EQ(Columns(frame->InfoList()), (std::vector<std::string>{"Key", "Value"}));
    EXPECT_EQ(frame->ServerList()->GetColumnWidth(0), 177);
    EXPECT_EQ(frame->ServerList()->GetColumnWidth(4), 38);

    wxMenuBar* bar = frame->GetMenuBar();
    ASSERT_EQ(bar->GetMenuCount(), 5u);
    EXPECT_EQ(bar->GetMenuLabel(0), "&File");
    EXPECT_EQ(bar->GetMenuLabel(1), "&Chat");
    EXPECT_EQ(bar->GetMenuLabel(2), "&Game");
    EXPECT_EQ(bar->GetMenuLabel(3), "&View");  // finding a server, after the menus of old
    EXPECT_EQ(bar->GetMenuLabel(4), "&Help");
    // Refresh and Join Game start disabled, since no global server has answered on the closed
    // ports.
    struct Item {
        int id;
        const char* label;
        bool enabled;
    } items[] = {
        {ID_MENU_CONNECT_CHAT, "Connect Chat", true},     {ID_MENU_DISCONNECT_CHAT, "Disconnect Chat", false},
        {ID_MENU_OPTIONS, "&Options", true},              {ID_MENU_EXIT, "Exit", true},
        {ID_MENU_SHOW_STATUS, "Show &Status Window", true}, {ID_MENU_CHANNEL_LIST, "Channel &List", true},
        {ID_MENU_JOIN_CHANNEL, "&Join Channel", true},    {ID_MENU_LEAVE_CHANNEL, "L&eave Channel", true},
        {ID_MENU_REFRESH, "&Refresh Server List\tF5", false}, {ID_MENU_JOIN_GAME, "&Join Game\tF6", false},
        {ID_MENU_ABOUT, "About Quenlo Server Browser", true},
    };
    for (const auto& it : items) {
        wxMenuItem* mi = bar->FindItem(it.id);
        ASSERT_NE(mi, nullptr) << it.id;
        // GetItemLabel keeps the ampersand and the shortcut after the tab, so the table spells out
        // both.
        EXPECT_EQ(mi->GetItemLabel(), it.label);
        EXPECT_EQ(mi->IsEnabled(), it.enabled) << it.label;
    }

    wxToolBar* tb = frame->ToolBar();
    // The five tools, then a separator and the filter's six controls.
    EXPECT_EQ(tb->GetToolsCount(), 12u);
    // Positions count from 0: the five tools take 0 to 4, the separator 5, and the filter's
    // controls begin at 6.
    EXPECT_EQ(tb->GetToolPos(ID_TOOL_REFRESH), 4);
    EXPECT_EQ(tb->GetToolPos(ID_FILTER_TEXT), 6);
    EXPECT_EQ(tb->GetToolShortHelp(ID_TOOL_CHAT), "Connect to chat server");
    EXPECT_EQ(tb->GetToolShortHelp(ID_TOOL_GLOBAL), "Connect to global server");
    EXPECT_EQ(tb->GetToolShortHelp(ID_TOOL_JOIN), "Join game");
    EXPECT_EQ(tb->GetToolShortHelp(ID_TOOL_REFRESH), "Refresh list");
    EXPECT_FALSE(tb->GetToolEnabled(ID_TOOL_JOIN));
    EXPECT_FALSE(tb->GetToolEnabled(ID_TOOL_REFRESH));
    EXPECT_FALSE(tb->GetToolState(ID_TOOL_CHAT));
}

TEST_F(FrameTest, TheAboutBoxNamesTheProgramItsVersionAndItsLicence)
{
    // Needs no window: the texts are read from the information the box would be filled with, and
    // TearDown does nothing while there is no frame.
    const wxAboutDialogInfo info = ProgramAboutInfo();
    EXPECT_EQ(info.GetName(), "Quenlo Server Browser");
    EXPECT_EQ(info.GetVersion().utf8_string(), BuildVersion::FullVersion());
    EXPECT_TRUE(info.GetDescription().Contains("Vandor game servers"));
    EXPECT_TRUE(info.GetDescription().Contains("MIT licence"));
    EXPECT_EQ(info.GetCopyright().utf8_string(), BuildVersion::Copyright());
    EXPECT_TRUE(info.GetLicence().StartsWith("MIT License"));
    EXPECT_TRUE(info.HasIcon());
}

TEST_F(FrameTest, EnableRefreshAndJoinSwitchToolAndMenuTogether)
{
    WriteSettings(WithNick(""));
    MakeFrame();
    // Both start disabled, so each check for enabled sees a real change. The calls are made
    // directly and need no server.
    frame->EnableRefresh(true);
    frame->EnableJoin(true);
    EXPECT_TRUE(frame->ToolBar()->GetToolEnabled(ID_TOOL_REFRESH));
    EXPECT_TRUE(frame->GetMenuBar()->IsEnabled(ID_MENU_REFRESH));
    EXPECT_TRUE(frame->ToolBar()->GetToolEnabled(ID_TOOL_JOIN));
    EXPECT_TRUE(frame->GetMenuBar()->IsEnabled(ID_MENU_JOIN_GAME));
    frame->EnableJoin(false);
    EXPECT_FALSE(frame->ToolBar()->GetToolEnabled(ID_TOOL_JOIN));
    EXPECT_FALSE(frame->GetMenuBar()->IsEnabled(ID_MENU_JOIN_GAME));
}

TEST_F(FrameTest, WithoutATrayTheCloseBoxMinimisesInsteadOfHiding)
{
#ifdef _WIN32
    GTEST_SKIP() << "Linux only: Windows always has a notification area";
#endif
    // With a notification area the window could hide there instead, so the display itself is
    // checked before the behaviour.
    ASSERT_FALSE(wxTaskBarIcon::IsAvailable()) << "this test needs a display without a notification area";
    WriteSettings(WithNick(""));
    MakeFrame();
    EXPECT_FALSE(frame->HasTrayIcon());
    frame->Close();
    Pump();
    // A hidden window without a tray icon would leave the user no way back to it, so it must stay
    // shown and be minimised. The window manager does that in its own time, hence the wait.
    EXPECT_TRUE(frame->IsShown());
    EXPECT_TRUE(WaitFor([&] { return frame->IsIconized(); }, 2000));
}

TEST_F(FrameTest, ExitWritesTheLayoutFileWithSashesAndColumns)
{
    WriteSettings(WithNick(""));
    MakeFrame();
    // The window manager settles the window's size on its own time.
    ASSERT_TRUE(WaitFor([&] { return frame->GetSize() == wxSize(1000, 750); }));
    // Only some columns are changed; column 0 of the servers keeps its 177, to show that untouched
    // widths are written too.
    frame->ServerList()->SetColumnWidth(1, 123);
    frame->InfoList()->SetColumnWidth(0, 77);
    frame->MainSplitter()->SetSashPosition(250);
    Pump();
    // Nothing is written while the window is open, so the file found below comes from the exit.
    EXPECT_FALSE(std::filesystem::exists(kLayoutFileName));
    // Sets the frame to null, so from here on only the file can be checked.
    DestroyFrame();
    auto layout = ReadWindowLayoutFile(kLayoutFileName);
    ASSERT_TRUE(layout);
    EXPECT_EQ(std::filesystem::file_size(kLayoutFileName), 76u);
    EXPECT_EQ(layout->serverColumns[1], 123);
    EXPECT_EQ(layout->serverColumns[0], 177);
    EXPECT_EQ(layout->infoColumns[0], 77);
    EXPECT_EQ(layout->mainSash, 250);
    EXPECT_EQ(layout->maximised, 0);
    EXPECT_GT(layout->width, 0);
    // The user data file is only written when settings change, never at exit.
    EXPECT_EQ(*ReadUserSettingsFile(kUserDataFileName), WithNick(""));
}

// A layout that cannot be written is said in the status window, once for
// the file however often it is tried, and the old file stays.
TEST_F(FrameTest, ALayoutThatCannotBeWrittenIsSaidOnce)
{
    WriteSettings(WithNick(""));
    // A file of the full layout size, so it reads as a valid layout. With all bytes equal, each
    // four-byte number is 0x01010101, or 16843009, in either byte order, which makes the old
    // content easy to recognise at the end.
    std::ofstream(kLayoutFileName, std::ios::binary) << std::string(76, '\x01');
    // A folder where the temporary file should go makes each write fail before the layout file
    // itself is touched.
    std::filesystem::create_directory(WholeFileTempPath(kLayoutFileName));
    MakeFrame();
    frame->SaveWindowLayout();
    frame->SaveWindowLayout();
    Pump();
    // Each line adds 1 if it holds the message and 0 if not, so two failed saves that both spoke
    // up would give 2.
    size_t said = 0;
    const ChatLineStore& lines = frame->WxView()->StatusWindow()->ChatBox()->Store();
    for (size_t i = 0; i < lines.LineCount(); ++i)
        said += std::string(lines.LineText(i)).find("Could not write " + std::string(kLayoutFileName) + ": ") !=
                std::string::npos;
    EXPECT_EQ(said, 1u);
    // The exit tries to save once more and fails as well; the old file must outlast that too.
    DestroyFrame();
    EXPECT_EQ(ReadWindowLayoutFile(kLayoutFileName)->x, 0x01010101);
}

TEST_F(FrameTest, TheLayoutFileRestoresGeometryAndOffScreenPositionsAreCentred)
{
    WriteSettings(WithNick(""));
    // The values differ from field to field, so two fields swapped in reading would show up as a
    // wrong width or sash.
    WindowLayout l;
    l.x = 40;
    l.y = 30;
    l.width = 900;
    l.height = 640;
    l.padding = {1, 2, 3};
    l.mainSash = 222;
    l.browserSash = 500;
    l.detailsSash = 111;
    l.serverColumns = {100, 101, 102, 103, 104};
    l.playerColumns = {90, 91, 92, 93};
    l.infoColumns = {80, 81};
    ASSERT_TRUE(WriteWindowLayoutFile(kLayoutFileName, l));
    MakeFrame();
    EXPECT_TRUE(frame->LayoutWasRead());
    EXPECT_EQ(frame->GetSize(), wxSize(900, 640));
    EXPECT_EQ(frame->ServerList()->GetColumnWidth(4), 104);
    EXPECT_EQ(frame->PlayerList()->GetColumnWidth(0), 90);
    EXPECT_EQ(frame->MainSplitter()->GetSashPosition(), 222);
    EXPECT_EQ(frame->BrowserSplitter()->GetSashPosition(), 500);
    EXPECT_EQ(frame->DetailsSplitter()->GetSashPosition(), 111);
    DestroyFrame();
    // The padding means nothing to the window, but what was read must come back unchanged when the
    // layout is written at exit.
    EXPECT_EQ(ReadWindowLayoutFile(kLayoutFileName)->padding, l.padding);

    // A position on no screen of this display would leave the window unreachable.
    l.x = 20000;
    l.y = -20000;
    // The exit above has written the file anew, so the layout with the far-off position has to be
    // stored again before the second window is built.
    ASSERT_TRUE(WriteWindowLayoutFile(kLayoutFileName, l));
    MakeFrame();
    wxRect shown = frame->GetScreenRect();
    wxRect screen = wxDisplay(0u).GetGeometry();
    // Any overlap with the first display is enough; the exact place is left to the window manager.
    EXPECT_TRUE(screen.Intersects(shown)) << shown.x << "," << shown.y;
}

// The literal is split before "abc" because those letters are hex digits and would otherwise be
// read as part of the \x7f escape. The explicit length of 7 takes the four length bytes and three
// letters.
TEST_F(FrameTest, BadSettingsFilesAreTreatedAsAbsent)
{
    // A nickname length of 4 GiB in an otherwise short file.
    std::ofstream(kUserDataFileName, std::ios::binary) << std::string("\xff\xff\xff\x7f" "abc", 7);
    // 40 bytes are too few for a layout, which takes 76, so none of it may be used.
    std::ofstream(kLayoutFileName, std::ios::binary) << std::string(40, '\x01');
    MakeFrame();
    EXPECT_FALSE(frame->LayoutWasRead());
    ASSERT_NE(frame->OpenOptionsDialog(), nullptr) << "a broken user data file is a first run";
    // The main window is disabled while the first run's Options dialog is open.
    EXPECT_FALSE(frame->IsEnabled());
}

TEST_F(FrameTest, MaximisedWindowKeepsTheStoredNormalGeometry)
{
    WriteSettings(WithNick(""));
    MakeFrame();
    frame->SetSize(100, 80, 700, 500);
    // The normal geometry has to be recorded before the window is maximised, or there would be no
    // 700 by 500 to keep.
    ASSERT_TRUE(WaitFor([&] { return frame->Layout().width == 700; }));
    frame->Maximize(true);
    // The state and the size can change at different moments, so both are awaited. A window
    // manager that does not maximise skips the test rather than failing it.
    if (!WaitFor([&] { return frame->IsMaximized() && frame->GetSize().x > 700; }, 3000))
        GTEST_SKIP() << "the window manager on this display does not maximise";
    // Lets late size events of the maximising arrive; without this the checks could pass just
    // before such an event replaced the stored 700 by 500.
    PumpFor(200);
    EXPECT_EQ(frame->Layout().width, 700);
    EXPECT_EQ(frame->Layout().height, 500);
    DestroyFrame();
    auto layout = ReadWindowLayoutFile(kLayoutFileName);
    ASSERT_TRUE(layout);
    // The file holds both the maximised state and the size to return to, not the size of the
    // maximised window.
    EXPECT_EQ(layout->maximised, 1);
    EXPECT_EQ(layout->width, 700);
    EXPECT_EQ(layout->height, 500);
}

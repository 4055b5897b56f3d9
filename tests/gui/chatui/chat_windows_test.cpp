// The chat windows: status window, private windows, channel pages (user
// list, input line, logs, sash) and the channel list window.
#include <type_traits>  // wx/weakref.h uses std::is_base_of without it

#include <wx/weakref.h>

#ifndef _WIN32
#include <dlfcn.h>
#endif

#include <cstdlib>

#include <filesystem>
#include <fstream>

#include "ChatTestUtil.h"
#include "chatui/ChannelListDlg.h"
#include "chatui/PrivmsgDlg.h"
#include "chatui/ServerDlg.h"

using namespace chattest;

namespace {

// Ends each stored line with "|", so the empty line that a store starts with shows up as a leading
// "|": the lines "" and "a" give "|a|". Searches with exact offsets in the result must count that
// first character.
std::string AllText(const ChatLineStore& s)
{
    std::string all;
    for (size_t i = 0; i < s.LineCount(); ++i)
        all += std::string(s.LineText(i)) + "|";
    return all;
}

#ifndef _WIN32
// The urgency hint that RequestUserAttention sets on the GTK window.
bool UrgencyHint(wxTopLevelWindow* w)
{
    using Fn = int (*)(void*);
    // Looked up by name among the libraries already loaded, so the test needs no GTK header. The
    // static keeps the result, found or not, for the rest of the run.
    static auto fn = reinterpret_cast<Fn>(dlsym(RTLD_DEFAULT, "gtk_window_get_urgency_hint"));
    // A missing symbol reads as "no hint". A test should therefore also expect a set hint
    // somewhere, or its EXPECT_FALSE checks would pass without having looked at anything.
    return fn && fn(w->GetHandle());
}

// Takes the hint away by hand, so that a later UrgencyHint() reports only a request made after
// this call.
void ClearUrgencyHint(wxTopLevelWindow* w)
{
    using Fn = void (*)(void*, int);
    static auto fn = reinterpret_cast<Fn>(dlsym(RTLD_DEFAULT, "gtk_window_set_urgency_hint"));
    if (fn)
        fn(w->GetHandle(), 0);
}
#endif

// Plays the Enter key without real keyboard input. The text goes both into the control and into
// the event, so a handler may read either one. ProcessEvent runs the handlers before it returns,
// which is why callers check host.entered without pumping first.
void SendEnter(wxTextCtrl* input, const wxString& value)
{
    input->SetValue(value);
    wxCommandEvent ev(wxEVT_TEXT_ENTER, input->GetId());
    ev.SetEventObject(input);
    ev.SetString(value);
    input->GetEventHandler()->ProcessEvent(ev);
}

// --- status window ---

TEST(ServerDlgTest, CreatedHiddenClosingHidesAndKeepsText)
{
    RecordingHost host;
    // The weak reference turns null when the window is deleted, so the test can tell a hidden
    // window from a destroyed one without touching freed memory.
    wxWeakRef<ServerDlg> dlg = new ServerDlg(nullptr, &host);
    EXPECT_FALSE(dlg->IsShown());
    EXPECT_EQ(dlg->GetTitle(), "Server Status");
    EXPECT_EQ(dlg->GetName(), "dialog");
    ChatCtrl* box = dlg->ChatBox();
    EXPECT_EQ(box->GetName(), "ServerBox");
    EXPECT_EQ(box->GetId(), 1003);
    EXPECT_EQ(dlg->CommandEdit()->GetName(), "CommandEdit");
    EXPECT_EQ(dlg->CommandEdit()->GetId(), 1004);

    // The lines are added while the window is still hidden. Each starts a new line after the empty
    // first one, which gives the 101 lines counted further down.
    for (int i = 0; i < 100; ++i)
        dlg->AppendChatText(Line("reply " + std::to_string(i)), ChatStyle::Notice);
    guitest::Pump();
    dlg->Show();
    ASSERT_TRUE(guitest::WaitFor([&] { return AtEnd(box); }));
    // Remembered to compare after hiding and showing again: the scroll place has to survive, not
    // just the text.
    const size_t first = box->FirstVisibleLine();
    EXPECT_GT(first, 50u);
    // GTK shows a window again when its map notification arrives after a
    // hide; a user closes a window that is long mapped. The window manager
    // gives the new window the focus, which only a mapped window can take.
    guitest::WaitFor([&] { return dlg->IsActive(); }, 2000);

    dlg->Close();
    guitest::Pump();
    // An assertion rather than an expectation, because the next line goes through the pointer.
    ASSERT_TRUE(dlg);
    EXPECT_FALSE(dlg->IsShown());
    dlg->Show();
    guitest::Pump();
    EXPECT_EQ(box->Store().LineCount(), 101u);
    EXPECT_EQ(box->FirstVisibleLine(), first);
    // Close() only hides this window, so the test has to destroy it. The deletion waits for the
    // event loop, and the pump lets it happen while the host on the stack, whose address the
    // window was given, still exists.
    dlg->Destroy();
    guitest::Pump();
}

TEST(ServerDlgTest, ResetIs0x11AndTheDecisionIsLive)
{
    RecordingHost host;
    // Both log settings are on, so the empty log checked below comes from the kind of window and
    // not from logging being switched off.
    host.settings.LogChat = host.settings.LogPrivateChat = true;
    auto* dlg = new ServerDlg(nullptr, &host);
    dlg->Show();
    ChatCtrl* box = dlg->ChatBox();
    // Both 0x11 and 0x0F reset here.
    dlg->AppendChatText("\r\n\x03" "4a\x11" "b\x03" "4\x02" "c\x0F" "d", ChatStyle::Alert);
    const ChatLineStore& s = box->Store();
    ASSERT_EQ(s.RunCount(1), 4u);
    EXPECT_EQ(s.LineText(1), "abcd");
    EXPECT_EQ(s.Run(1, 1).style.text, kChatResetText);
    EXPECT_EQ(s.Run(1, 2).style.flags, kRunBold);
    EXPECT_EQ(s.Run(1, 3).style.text, kChatResetText);
    EXPECT_EQ(s.Run(1, 3).style.flags, 0);
    EXPECT_TRUE(host.logged.empty());  // the status window is never logged

    for (int i = 0; i < 200; ++i)
        dlg->AppendChatText(Line("x"), ChatStyle::Notice);
    ASSERT_TRUE(guitest::WaitFor([&] { return AtEnd(box); }));
    // Scrolling up and appending at once keeps the place.
    box->ScrollLines(-10);
    const size_t first = box->FirstVisibleLine();
    dlg->AppendChatText(Line("y"), ChatStyle::Notice);
    // A scroll to the end would only run from the loop. The pump gives it the chance, so an
    // unchanged first line shows that the append asked for none.
    guitest::Pump();
    EXPECT_EQ(box->FirstVisibleLine(), first);

    SendEnter(dlg->CommandEdit(), "/JOIN #x");
    ASSERT_EQ(host.entered.size(), 1u);
    EXPECT_EQ(host.entered[0].kind, ChatWindowKind::Status);
    // The status window talks to nobody in particular, so its target is empty, unlike a private
    // window's nickname or a page's channel name.
    EXPECT_EQ(host.entered[0].target, "");
    EXPECT_EQ(host.entered[0].value, "/JOIN #x");
    EXPECT_EQ(dlg->CommandEdit()->GetValue(), "");
    dlg->Destroy();
    guitest::Pump();
}

// --- private windows ---

TEST(PrivmsgDlgTest, NicknameTitleLogsAndClose)
{
    RecordingHost host;
    guitest::TempWorkDir dir;
    host.writeLogFiles = true;
    wxWeakRef<PrivmsgDlg> dlg = new PrivmsgDlg(&host);
    EXPECT_EQ(dlg->GetTitle(), "Dialog");
    dlg->SetNickname("ann");
    EXPECT_EQ(dlg->GetTitle(), "ann");
    EXPECT_EQ(dlg->GetNickname(), "ann");
    EXPECT_EQ(dlg->ChatBox()->GetName(), "PrivateChatBox");
    EXPECT_EQ(dlg->ChatBox()->GetId(), 1002);
    EXPECT_EQ(dlg->CommandEdit()->GetName(), "commandEdit");
    EXPECT_EQ(dlg->GetMinSize(), wxSize(150, 150));
    dlg->Show();

    dlg->AppendChatText("\r\n[12:00:00] <ann> \x03" "4hi\x0F!", ChatStyle::Message, false);
    EXPECT_TRUE(host.logged.empty());
    // Switched on between two appends to the same window: the setting is looked up at each append,
    // not kept from when the window was made.
    host.settings.LogPrivateChat = true;
    dlg->AppendChatText("\r\n[12:00:01] <ann> \x03" "4hi\x0F!", ChatStyle::Message, false);
    // Renamed between two appends. What was logged before stays under "ann", and what follows goes
    // to "ann2", as both the entries and the file names show.
    dlg->SetNickname("ann2");
    dlg->AppendChatText("\r\n[12:00:02] later", ChatStyle::Event, false);
    using P = std::pair<std::string, std::string>;
    // Logging goes run by run: the message splits at its colour code and at the reset into three
    // entries. The control codes are left out, but the line break stays at the front of the first
    // run.
    EXPECT_EQ(host.logged, (std::vector<P>{{"ann", "\r\n[12:00:01] <ann> "}, {"ann", "hi"}, {"ann", "!"},
                                           {"ann2", "\r\n[12:00:02] later"}}));
    EXPECT_TRUE(std::filesystem::exists("chatlogs/ann.txt"));
    EXPECT_TRUE(std::filesystem::exists("chatlogs/ann2.txt"));

    SendEnter(dlg->CommandEdit(), wxString::FromUTF8("h\xC3\xA9"));
    ASSERT_EQ(host.entered.size(), 1u);
    EXPECT_EQ(host.entered[0].kind, ChatWindowKind::Private);
    EXPECT_EQ(host.entered[0].target, "ann2");
    EXPECT_EQ(host.entered[0].value, "h\xC3\xA9");

    dlg->Close();
    ASSERT_EQ(host.closedPrivate.size(), 1u);
    // Compared before the loop runs again, while the weak reference still holds the window. The
    // wait below is for the deletion that empties it.
    EXPECT_EQ(host.closedPrivate[0], dlg.get());
    EXPECT_TRUE(guitest::WaitFor([&] { return !dlg; }));
}

TEST(PrivmsgDlgTest, AttentionOnlyWhenAskedAndNotActive)
{
#ifdef _WIN32
    GTEST_SKIP() << "Linux only: Windows keeps no state of a flashing caption to read back";
#else
    RecordingHost host;
    // The attention request needs a running event loop, as in the program.
    wxGUIEventLoop loop;
    // Makes the loop the active one without running it. The activator is declared after the loop,
    // so it is undone before the loop goes away.
    wxEventLoopActivator activate(&loop);
    // A second window to take the activation away from the private window. Whether it really gets
    // it does not matter; the assertion below only needs the private window to be inactive.
    auto* other = new wxFrame(nullptr, wxID_ANY, "other");
    other->Show();
    auto* dlg = new PrivmsgDlg(&host);
    dlg->SetNickname("bob");
    dlg->Show();
    other->Raise();
    guitest::WaitFor([&] { return other->IsActive(); }, 2000);
    ASSERT_FALSE(dlg->IsActive());

    dlg->AppendChatText(Line("<bob> no flash"), ChatStyle::Message, false);
    EXPECT_FALSE(UrgencyHint(dlg));
    dlg->AppendChatText(Line("<bob> hello"), ChatStyle::Message, true);
    EXPECT_TRUE(UrgencyHint(dlg));
    // Without this the hint from "hello" would still be set, and the check on the active window
    // would fail for the wrong reason.
    ClearUrgencyHint(dlg);

    // Made the active window, the same message does not flash it.
    dlg->Raise();
    dlg->SetFocus();
    // A window manager may refuse to hand over the focus. The active case is then skipped instead
    // of failing the test.
    if (guitest::WaitFor([&] { return dlg->IsActive(); }, 2000)) {
        dlg->AppendChatText(Line("<bob> again"), ChatStyle::Message, true);
        EXPECT_FALSE(UrgencyHint(dlg));
    }
    dlg->Destroy();
    other->Destroy();
    guitest::Pump();
#endif
}

// --- channel pages ---

class ChannelPageTest : public PageFixture {};

TEST_F(ChannelPageTest, ControlsAndSplitter)
{
    EXPECT_EQ(page->GetName(), "panel");
    EXPECT_EQ(page->ChannelName(), "#test");
    EXPECT_FALSE(page->IsNotification());
    EXPECT_EQ(View()->GetName(), "ChatBox");
    EXPECT_EQ(View()->GetId(), 1001);
    EXPECT_EQ(page->CommandEdit()->GetName(), "CommandEdit");
    EXPECT_EQ(page->CommandEdit()->GetId(), 1000);
    // Without this style a wxTextCtrl sends no wxEVT_TEXT_ENTER, and Enter would never reach the
    // host. SendEnter() cannot show that, since it makes the event itself.
    EXPECT_TRUE(page->CommandEdit()->HasFlag(wxTE_PROCESS_ENTER));
    EXPECT_EQ(page->UserList()->GetName(), "UserList");
    EXPECT_EQ(page->UserList()->GetId(), 1002);
#ifndef _WIN32
    // The native tree of Windows keeps a hidden root without a text.
    EXPECT_EQ(page->UserList()->GetItemText(page->UserList()->GetRootItem()), "Root");
#endif
    // Chat text and input line in the chat font, the user list in the list font.
    for (wxWindow* w : {static_cast<wxWindow*>(View()), static_cast<wxWindow*>(page->CommandEdit()),
                        static_cast<wxWindow*>(page->UserList())}) {
        const wxFont font = w->GetFont();
        EXPECT_EQ(font.GetPointSize(), 10) << w->GetName();
        EXPECT_EQ(font.GetWeight(), wxFONTWEIGHT_NORMAL) << w->GetName();
        EXPECT_EQ(font.GetStyle(), wxFONTSTYLE_NORMAL) << w->GetName();
        EXPECT_FALSE(font.GetUnderlined()) << w->GetName();
    }
    EXPECT_EQ(page->UserList()->GetFont().GetFamily(), wxFONTFAMILY_SWISS);
    wxSplitterWindow* sp = page->Splitter();
    EXPECT_EQ(sp->GetName(), "splitter");
    // The same number serves as the id of the status window's chat box and of the channel list, so
    // these ids are distinct only within one window.
    EXPECT_EQ(sp->GetId(), 1003);
    EXPECT_EQ(sp->GetMinimumPaneSize(), 130);
    // A gravity of 1.0 gives all of a size change to the left pane, the chat text, so the user
    // list on the right keeps its width.
    EXPECT_DOUBLE_EQ(sp->GetSashGravity(), 1.0);

    // The sash reaches its place over some loop turns, so the width is waited for. Anything from
    // 168 to 192 pixels passes.
    ASSERT_TRUE(guitest::WaitFor([&] { return std::abs(page->UserList()->GetSize().x - 180) <= 12; }))
        << page->UserList()->GetSize().x;
    const int userWidth = page->UserList()->GetSize().x;
    EXPECT_LT(sp->GetSashPosition(), page->GetClientSize().x - 170);
    // A wider page widens the chat text, not the user list.
    const int chatWidth = View()->GetSize().x;
    frame->SetSize(900, 420);
    ASSERT_TRUE(guitest::WaitFor([&] { return View()->GetSize().x > chatWidth + 200; }));
    guitest::Pump();
    EXPECT_EQ(page->UserList()->GetSize().x, userWidth);

    // Once the user has moved the sash, gravity alone keeps the list's width.
    wxSplitterEvent changing(wxEVT_SPLITTER_SASH_POS_CHANGING, sp);
    // SetSashPosition() sends no such event; only a user's drag does. It is sent by hand here so
    // that the page takes the move below for the user's own.
    sp->GetEventHandler()->ProcessEvent(changing);
    // Moving the sash 100 pixels left widens the list by about as much. The check asks for more
    // than 50.
    sp->SetSashPosition(sp->GetSashPosition() - 100);
    guitest::Pump();
    const int moved = page->UserList()->GetSize().x;
    EXPECT_GT(moved, userWidth + 50);
    frame->SetSize(700, 420);
    ASSERT_TRUE(guitest::WaitFor([&] { return View()->GetSize().x < chatWidth + 200; }));
    guitest::Pump();
    EXPECT_EQ(page->UserList()->GetSize().x, moved);
}

TEST_F(ChannelPageTest, UserLinesKeepTheirOrder)
{
    const wxTreeItemId op = page->AddUserLine("@op");
    const wxTreeItemId voice = page->AddUserLine("+voice");
    const wxTreeItemId plain = page->AddUserLine("plain");
    // Changes the text in place: the item keeps its position and its id.
    page->SetUserLineText(plain, "+plain");
    wxTreeCtrl* tree = page->UserList();
    auto texts = [&] {
        std::vector<std::string> out;
        wxTreeItemIdValue cookie;
        for (wxTreeItemId i = tree->GetFirstChild(tree->GetRootItem(), cookie); i.IsOk();
             i = tree->GetNextChild(tree->GetRootItem(), cookie))
            out.push_back(tree->GetItemText(i).ToStdString());
        return out;
    };
    // This is the order of adding, not of sorting: by character code "+" comes before "@", so a
    // sorted list would not begin with "@op".
    EXPECT_EQ(texts(), (std::vector<std::string>{"@op", "+voice", "+plain"}));
    page->DeleteUserLine(voice);
    EXPECT_EQ(texts(), (std::vector<std::string>{"@op", "+plain"}));
    page->DeleteAllUserLines();
    EXPECT_TRUE(texts().empty());
    // Only the lines go. The root has to stay, as texts() starts its walk from it.
    EXPECT_TRUE(tree->GetRootItem().IsOk());
    (void)op;
}

TEST_F(ChannelPageTest, ActivationAndRightClickOpenPrivateChat)
{
    page->AddUserLine("ann");
    const wxTreeItemId bob = page->AddUserLine("bob");
    wxTreeCtrl* tree = page->UserList();

    wxTreeEvent right(wxEVT_TREE_ITEM_RIGHT_CLICK, tree, bob);
    tree->GetEventHandler()->ProcessEvent(right);
    // The right click itself selects the line under it, and the user menu works on the selected
    // user.
    EXPECT_EQ(tree->GetSelection(), bob);

    wxTreeEvent activated(wxEVT_TREE_ITEM_ACTIVATED, tree, bob);
    tree->GetEventHandler()->ProcessEvent(activated);
    EXPECT_TRUE(host.privateChats.empty());  // queued, not run inside the tree's event
    guitest::Pump();
    ASSERT_EQ(host.privateChats.size(), 1u);
    EXPECT_EQ(host.privateChats[0].first, page);
    EXPECT_EQ(host.privateChats[0].second, bob);
}

TEST_F(ChannelPageTest, TheUserMenuOffersIgnoreOrStopIgnoringForTheSelectedUser)
{
    page->AddUserLine("ann");
    const wxTreeItemId bob = page->AddUserLine("bob");
    wxTreeCtrl* tree = page->UserList();
    wxMenu* menu = page->UserMenu();
    // Nobody selected: neither applies.
    tree->UnselectAll();
    // Asked for again after the selection changed, because the entries are enabled or disabled
    // when UserMenu() is called.
    menu = page->UserMenu();
    EXPECT_FALSE(menu->IsEnabled(ChannelPage::ID_IGNORE));
    EXPECT_FALSE(menu->IsEnabled(ChannelPage::ID_STOP_IGNORING));

    tree->SelectItem(bob);
    // The first pass has a user who is not ignored and chooses "Ignore", the second an ignored one
    // and chooses "Stop ignoring". The two requests checked after the loop are in that order.
    for (const bool ignored : {false, true}) {
        host.userIgnored = ignored;
        menu = page->UserMenu();
        ASSERT_NE(menu->FindItem(ChannelPage::ID_IGNORE), nullptr);
        EXPECT_EQ(menu->FindItem(ChannelPage::ID_IGNORE)->GetItemLabelText(), "Ignore");
        EXPECT_EQ(menu->FindItem(ChannelPage::ID_STOP_IGNORING)->GetItemLabelText(), "Stop ignoring");
        EXPECT_EQ(menu->IsEnabled(ChannelPage::ID_IGNORE), !ignored);
        EXPECT_EQ(menu->IsEnabled(ChannelPage::ID_STOP_IGNORING), ignored);
        wxCommandEvent chosen(wxEVT_MENU, ignored ? ChannelPage::ID_STOP_IGNORING : ChannelPage::ID_IGNORE);
        page->GetEventHandler()->ProcessEvent(chosen);
    }
    ASSERT_EQ(host.ignoreRequests.size(), 2u);
    EXPECT_EQ(host.ignoreRequests[0].page, page);
    EXPECT_EQ(host.ignoreRequests[0].item, bob);
    EXPECT_TRUE(host.ignoreRequests[0].ignore);
    EXPECT_FALSE(host.ignoreRequests[1].ignore);
}

TEST_F(ChannelPageTest, EnterHandsTheLineToTheHost)
{
    host.answer = {true, true};
    SendEnter(page->CommandEdit(), wxString::FromUTF8("hi \xC3\xA9"));
    ASSERT_EQ(host.entered.size(), 1u);
    EXPECT_EQ(host.entered[0].kind, ChatWindowKind::Channel);
    EXPECT_EQ(host.entered[0].window, page);
    EXPECT_EQ(host.entered[0].target, "#test");
    EXPECT_EQ(host.entered[0].value, "hi \xC3\xA9");
    EXPECT_EQ(page->CommandEdit()->GetValue(), "");

    host.answer = {false, false};
    SendEnter(page->CommandEdit(), "");
    // An empty line is handed over too: the page does not filter it but leaves the decision to the
    // host.
    EXPECT_EQ(host.entered.size(), 2u);
    EXPECT_EQ(host.entered[1].value, "");
}

TEST_F(ChannelPageTest, LogsOnlyWithLogChatAndNeverOnTheNotificationPage)
{
    guitest::TempWorkDir dir;
    host.writeLogFiles = true;
    page->AppendChatText(Line("<ann> off"), ChatStyle::Message);
    EXPECT_TRUE(host.logged.empty());

    host.settings.LogChat = true;
    page->AppendChatText("\r\n[14:03:09] <ann> \x03" "4,1hi\x02 there", ChatStyle::Message);
    using P = std::pair<std::string, std::string>;
    EXPECT_EQ(host.logged, (std::vector<P>{{"#test", "\r\n[14:03:09] <ann> "}, {"#test", "hi"},
                                           {"#test", " there"}}));
    // Opened in binary mode, so that the line break is compared as the bytes in the file.
    std::ifstream in("chatlogs/#test.txt", std::ios::binary);
    std::string file((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // The logged text began with "\r\n", but the file begins with a bare "\n".
    EXPECT_EQ(file.rfind("\n[", 0), 0u);
    // The space before the time shows that the file has something between the bracket and the
    // time, which the appended text had not. The three logged runs join up again into one line.
    EXPECT_NE(file.find(" 14:03:09] <ann> hi there"), std::string::npos) << file;

    auto* note = new ChannelPage(frame, &host, "Notification");
    note->SetNotification(true);
    EXPECT_TRUE(note->IsNotification());
    // LogChat is still on, and the earlier entries are removed, so an empty log afterwards is owed
    // to the notification flag alone.
    host.logged.clear();
    note->AppendChatText(Line("Disconnected from server."), ChatStyle::Alert);
    EXPECT_TRUE(host.logged.empty());
    EXPECT_FALSE(std::filesystem::exists("chatlogs/Notification.txt"));
    EXPECT_EQ(AllText(note->ChatBox()->Store()).find("Disconnected from server."), 12u);  // after "|" and the time stamp
}

TEST_F(ChannelPageTest, SashMoveKeepsTheEnd)
{
    AddLines(300);
    ASSERT_TRUE(guitest::WaitFor([&] { return AtEnd(View()); }));
    // A narrower chat pane can wrap lines into more rows, which moves the end. The view was at the
    // end before and must find it again. The event follows by hand, carrying the new position,
    // because this call sends none.
    page->Splitter()->SetSashPosition(page->Splitter()->GetSashPosition() - 150);
    wxSplitterEvent changing(wxEVT_SPLITTER_SASH_POS_CHANGING, page->Splitter());
    changing.SetSashPosition(page->Splitter()->GetSashPosition());
    page->Splitter()->GetEventHandler()->ProcessEvent(changing);
    EXPECT_TRUE(guitest::WaitFor([&] { return AtEnd(View()); }));
}

// --- channel list ---

TEST(ChannelListDlgTest, RowsActivationAndClose)
{
    RecordingHost host;
    wxWeakRef<ChannelListDlg> dlg = new ChannelListDlg(&host);
    dlg->Show();
    wxListCtrl* list = dlg->ChannelList();
    EXPECT_EQ(list->GetName(), "ChannelList");
    EXPECT_EQ(list->GetId(), 1003);
    EXPECT_EQ(dlg->GetTitle(), "Channel List");
    EXPECT_EQ(list->GetFont().GetPointSize(), 10);
    EXPECT_EQ(list->GetFont().GetFamily(), wxFONTFAMILY_SWISS);
    const struct {
        const char* title;
        int width;
    } columns[] = {{"Channel", 238}, {"Users", 91}, {"Topic", 308}};
    ASSERT_EQ(list->GetColumnCount(), 3);
    for (int c = 0; c < 3; ++c) {
        wxListItem col;
        // GetColumn() fills in only the fields named in the mask; without the text flag the title
        // could come back empty.
        col.SetMask(wxLIST_MASK_TEXT | wxLIST_MASK_WIDTH);
        ASSERT_TRUE(list->GetColumn(c, col));
        EXPECT_EQ(col.GetText(), columns[c].title);
        EXPECT_EQ(list->GetColumnWidth(c), columns[c].width);
    }

    dlg->AddChannelRow("#first", "3", "hello");
    // The literal is split because "\x034" would be read as one hexadecimal escape. The list keeps
    // the topic with its control byte, as the check of column 2 shows.
    dlg->AddChannelRow("#second", "10", "\x03" "4red topic");
    dlg->AddChannelRow("#third", "1", "");
    ASSERT_EQ(list->GetItemCount(), 3);
    EXPECT_EQ(list->GetItemText(1, 0), "#second");
    EXPECT_EQ(list->GetItemText(1, 1), "10");
    EXPECT_EQ(list->GetItemText(1, 2), wxString("\x03") + "4red topic");

    // Left without a row, the event's item index is -1, and no channel may be reported for it.
    wxListEvent none(wxEVT_LIST_ITEM_ACTIVATED, list->GetId());
    none.SetEventObject(list);
    list->GetEventHandler()->ProcessEvent(none);
    EXPECT_TRUE(host.activatedChannels.empty());

    // The row is selected as well as named in the event, as with a real double click, so the test
    // does not depend on which of the two is used.
    list->SetItemState(2, wxLIST_STATE_SELECTED, wxLIST_STATE_SELECTED);
    wxListEvent activated(wxEVT_LIST_ITEM_ACTIVATED, list->GetId());
    activated.SetEventObject(list);
    activated.m_itemIndex = 2;
    list->GetEventHandler()->ProcessEvent(activated);
    EXPECT_EQ(host.activatedChannels, std::vector<std::string>{"#third"});

    dlg->ClearChannelRows();
    EXPECT_EQ(list->GetItemCount(), 0);
    // The window keeps its own rows beside those of the list control, and both have to be emptied
    // together. The row added next then starts again at index 0.
    EXPECT_TRUE(dlg->Rows().empty());
    dlg->AddChannelRow("#again", "2", "t");
    EXPECT_EQ(list->GetItemText(0, 0), "#again");

    dlg->Close();
    ASSERT_EQ(host.closedLists.size(), 1u);
    EXPECT_EQ(host.closedLists[0], dlg.get());
    EXPECT_TRUE(guitest::WaitFor([&] { return !dlg; }));
}

}  // namespace

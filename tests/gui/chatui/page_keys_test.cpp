// The keyboard alone, typed for real (XTest): switching channel pages and
// the user list's menu.
#include <gtk/gtk.h>
#include <wx/aui/auibook.h>
#include <wx/listctrl.h>
#include <wx/uiaction.h>

#include "ChatTestUtil.h"
#include "base/ListFocus.h"
#include "chatui/NotebookKeys.h"

using namespace chattest;

namespace {

// Puts three channel pages into one notebook. An index into `pages` is also the notebook's page
// index, because both are filled in the same order. SetUp ends with the frame active and the focus
// in the input line of page 0, which the tests take as their starting point.
class KeyboardPages : public ::testing::Test {
protected:
    void SetUp() override
    {
        frame = new wxFrame(nullptr, wxID_ANY, "pages test", wxPoint(0, 0), wxSize(700, 460));
        book = new wxAuiNotebook(frame, wxID_ANY);
        for (const char* name : {"#a", "#b", "#c"}) {
            auto* page = new ChannelPage(book, &host, name);
            book->AddPage(page, name, false);
            pages.push_back(page);
        }
        FollowPageKeys(book);
        frame->Show();
        frame->Raise();
        ASSERT_TRUE(guitest::WaitFor([&] {
            if (!frame->IsActive())
                frame->Raise();
            pages[0]->CommandEdit()->SetFocus();
            guitest::PumpFor(20);
            return frame->IsActive() && wxWindow::FindFocus() == pages[0]->CommandEdit();
        }, 10000));
    }
    void TearDown() override
    {
        // Destroy() only queues a top-level window for deletion, and the Pump() after it lets that
        // happen. The pages, which are children of the book in this frame, hold a pointer to
        // `host`, so they have to go while the fixture still exists.
        frame->Destroy();
        guitest::Pump();
    }

    RecordingHost host;
    wxFrame* frame = nullptr;
    wxAuiNotebook* book = nullptr;
    std::vector<ChannelPage*> pages;
};

// The menu GTK shows while it is open, found among its windows.
GtkWidget* OpenMenu()
{
    // GTK puts a popup menu into a toplevel window of its own, as that window's only child. The
    // window is returned, not the menu, so a caller has to take the child again to reach the menu
    // shell. The mapped test leaves out menus that exist but are not on screen; null means none is
    // open.
    GtkWidget* menu = nullptr;
    GList* all = gtk_window_list_toplevels();
    for (GList* i = all; i; i = i->next) {
        GtkWidget* w = GTK_WIDGET(i->data);
        GtkWidget* child = GTK_IS_BIN(w) ? gtk_bin_get_child(GTK_BIN(w)) : nullptr;
        if (child && GTK_IS_MENU(child) && gtk_widget_get_mapped(w))
            menu = w;
    }
    // Frees the list only: the windows in it carry no extra reference.
    g_list_free(all);
    return menu;
}

}  // namespace

TEST_F(KeyboardPages, CtrlPageDownAndCtrlTabGoRoundThePagesWithTheFocusInTheInputLine)
{
    wxUIActionSimulator sim;
    // Each step starts from the page the one before it reached, so the order matters: from 0 to 1
    // and 2, round the end to 0, back over the start to 2, forward to 0 and back to 2.
    const struct {
        int key;
        int modifiers;
        int page;
    } steps[] = {
        {WXK_PAGEDOWN, wxMOD_CONTROL, 1}, {WXK_PAGEDOWN, wxMOD_CONTROL, 2}, {WXK_PAGEDOWN, wxMOD_CONTROL, 0},
        {WXK_PAGEUP, wxMOD_CONTROL, 2},   {WXK_TAB, wxMOD_CONTROL, 0},      {WXK_TAB, wxMOD_CONTROL | wxMOD_SHIFT, 2},
    };
    for (const auto& s : steps) {
        sim.Char(s.key, s.modifiers);
        EXPECT_TRUE(guitest::WaitFor([&] { return book->GetSelection() == s.page; }))
            << "key " << s.key << " should show page " << s.page << ", shows " << book->GetSelection();
        EXPECT_TRUE(guitest::WaitFor([&] { return wxWindow::FindFocus() == pages[s.page]->CommandEdit(); }));
    }
    // Plain Tab still completes in the input line: no page change.
    sim.Char(WXK_TAB);
    // There is no event to wait for when nothing should happen, so a wrong page change gets 100 ms
    // to show up. Page 2 is where the last step ended.
    guitest::PumpFor(100);
    EXPECT_EQ(book->GetSelection(), 2);
}

TEST_F(KeyboardPages, TheMenuKeysOpenTheUserMenuAtTheSelectedUser)
{
    ChannelPage* page = pages[0];
    for (const char* nick : {"@ann", "bob", "carol", "dave"})
        page->AddUserLine(nick);
    wxTreeCtrl* users = page->UserList();
    wxTreeItemIdValue cookie;
    wxTreeItemId item = users->GetFirstChild(users->GetRootItem(), cookie);
    item = users->GetNextChild(users->GetRootItem(), cookie);
    item = users->GetNextChild(users->GetRootItem(), cookie);  // carol
    users->SelectItem(item);
    users->SetFocus();
    ASSERT_TRUE(guitest::WaitFor([&] { return wxWindow::FindFocus() == users; }));
    wxRect rect;
    // The rectangle is in the list's client coordinates and covers the item's label only. It is
    // turned into screen coordinates because the menu window's origin is read in those.
    ASSERT_TRUE(users->GetBoundingRect(item, rect, true));
    const wxPoint at = users->ClientToScreen(rect.GetBottomLeft());

    // The pointer is far from the list; the menu comes up at carol.
    wxUIActionSimulator sim;
    sim.MouseMove(650, 440);
    for (int modifiers : {int(wxMOD_SHIFT), int(wxMOD_NONE)}) {
        const int key = modifiers == wxMOD_SHIFT ? WXK_F10 : WXK_MENU;
        // The menu runs a loop of its own: it is looked for from a GLib
        // source, which also runs inside that loop, and closed from there.
        struct Watch {
            bool seen = false;
            wxPoint shownAt;
        } watch;
        // The timer has to be set before the key is sent, since code after the key may not run
        // again until the menu has closed. The lambda captures nothing so that it can serve as a C
        // callback; its results travel through the `watch` pointer.
        const guint source = g_timeout_add(
            30,
            [](gpointer data) -> gboolean {
                auto* w = static_cast<Watch*>(data);
                GtkWidget* menu = OpenMenu();
                if (!menu)
                    return G_SOURCE_CONTINUE;
                gint x = 0, y = 0;
                gdk_window_get_origin(gtk_widget_get_window(menu), &x, &y);
                w->shownAt = wxPoint(x, y);
                w->seen = true;
                // Closing the menu ends its loop, so that the wait below can go on. The position
                // has been stored before this.
                gtk_menu_shell_cancel(GTK_MENU_SHELL(gtk_bin_get_child(GTK_BIN(menu))));
                return G_SOURCE_REMOVE;
            },
            &watch);
        sim.Char(key, modifiers);
        guitest::WaitFor([&] { return watch.seen; }, 5000);
        // A timer that saw the menu has already removed itself by its return value. One that
        // didn't still points at `watch`, a local of this round, and must be removed before the
        // ASSERT below can leave the function.
        if (!watch.seen)
            g_source_remove(source);
        ASSERT_TRUE(watch.seen) << "no menu for key " << key;
        EXPECT_LE(std::abs(watch.shownAt.x - at.x), 4) << key;
        EXPECT_LE(std::abs(watch.shownAt.y - at.y), 4) << key;
        guitest::PumpFor(100);
    }
}

TEST_F(KeyboardPages, AListThatTakesTheFocusShowsItOnARow)
{
    auto* list = new wxListCtrl(pages[0], wxID_ANY, wxPoint(0, 0), wxSize(200, 120), wxLC_REPORT);
    list->InsertColumn(0, "Player");
    for (const char* name : {"ann", "bob", "carol"})
        list->InsertItem(list->GetItemCount(), name);
    ShowFocusInList(list);
    // GetNextItem gives -1 when no row has the state. Checking that first shows that the focus on
    // row 0 comes from SetFocus() and was not there before.
    ASSERT_EQ(list->GetNextItem(-1, wxLIST_NEXT_ALL, wxLIST_STATE_FOCUSED), -1);
    list->SetFocus();
    EXPECT_TRUE(guitest::WaitFor([&] { return list->GetNextItem(-1, wxLIST_NEXT_ALL, wxLIST_STATE_FOCUSED) == 0; }))
        << "the focus is in the list but on no row";
    EXPECT_EQ(list->GetSelectedItemCount(), 0) << "nothing is selected by it";
}

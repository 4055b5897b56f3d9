// A player of a game server who is in the chat too: a tooltip says so, and
// a double click (or Enter) on the row opens the private window with him.
#include <gtest/gtest.h>

#include "ChatFixture.h"
#include "app/BrowserListTips.h"

using namespace guitest;

namespace {

// The list's activation of a row (double click or Enter).
void Activate(wxListCtrl* list, long row)
{
    wxListEvent ev(wxEVT_LIST_ITEM_ACTIVATED, list->GetId());
    ev.m_itemIndex = row;
    ev.SetEventObject(list);
    list->GetEventHandler()->ProcessEvent(ev);
}

wxPoint RowPoint(wxListCtrl* list, const ListCellTips& tips, long row)
{
    wxRect rect;
    EXPECT_TRUE(list->GetItemRect(row, rect));
    wxWindow* rows = tips.RowsWindow();
    return wxPoint(10, rect.y + rect.height / 2 - (rows == list ? 0 : rows->GetPosition().y));
}

}  // namespace

TEST_P(ChatTest, PlayerInTheChatOpensAPrivateWindow)
{
    StartRegistered("quen");
    IrcPeer ann;
    ASSERT_TRUE(ann.Connect(server->Address(), server->Port(), "Ann"));
    ann.Send("JOIN #game");
    ASSERT_TRUE(ann.WaitForLine(" 366 "));
    TypeLine(Status()->CommandEdit(), "/JOIN #game");
    ASSERT_TRUE(WaitFor([&] { return Page("#game") && UserLines(Page("#game")).size() == 2; }));

    // The player list as a server's reply fills it.
    wxListCtrl* players = frame->PlayerList();
    for (const char* name : {"Zed", "Ann", "quen"})
        players->InsertItem(players->GetItemCount(), name);
    Pump();
    const BrowserListTips* help = frame->ListTips();
    ASSERT_NE(help, nullptr);
    EXPECT_EQ(help->PlayerTips().TipAt(RowPoint(players, help->PlayerTips(), 1)),
              "Ann is in the chat: double click (or Enter) to talk privately");
    EXPECT_EQ(help->PlayerTips().TipAt(RowPoint(players, help->PlayerTips(), 0)), "");
    EXPECT_EQ(help->PlayerTips().TipAt(RowPoint(players, help->PlayerTips(), 2)), "") << "the user himself";

    // Players not in the chat: nothing happens.
    Activate(players, 0);
    Activate(players, 2);
    Pump();
    EXPECT_TRUE(Chat().PrivateWindows().empty());

    Activate(players, 1);
    ASSERT_TRUE(WaitFor([&] { return PrivateWindowOf("Ann") != nullptr; }));
    PrivmsgDlg* window = PrivateWindowOf("Ann");
    EXPECT_TRUE(WaitFor([&] { return window->IsShown() && !window->IsIconized(); }));

    // Again, after it was minimised: the same window comes back.
    window->Iconize(true);
    ASSERT_TRUE(WaitFor([&] { return window->IsIconized(); }));
    Activate(players, 1);
    EXPECT_TRUE(WaitFor([&] { return !window->IsIconized(); }));
    EXPECT_EQ(Chat().PrivateWindows().size(), 1u);

    // Once Ann has left the channel she is only a player again.
    ann.Send("PART #game");
    ASSERT_TRUE(WaitFor([&] { return UserLines(Page("#game")).size() == 1; }));
    EXPECT_EQ(help->PlayerTips().TipAt(RowPoint(players, help->PlayerTips(), 1)), "");
}

// A refresh empties the lists and the selection; the selected server is
// selected again, with its players and rules, when it answers.
#include "BrowserTestRig.h"

using browsertest::Named;
using browsertest::Rig;
using fakes::ServerAddress;

TEST(RefreshSelection, TheSelectedServerIsSelectedAgainWhenItAnswers)
{
    Rig rig;
    rig.Connect();
    rig.Announce(3, [](int i) { return Named("S" + std::to_string(i), i + 1); });
    ASSERT_TRUE(rig.WaitForRows(3));
    const long row = [&] {
        for (long r = 0; r < 3; ++r)
            if (rig.browser->ServerForRow(r)->address == ServerAddress(1))
                return r;
        return -1L;
    }();
    ASSERT_GE(row, 0);
    rig.Select(row);
    ASSERT_EQ(rig.playerList->GetItemCount(), 2);

    rig.servers.Hold(true);
    rig.browser->RefreshServers();
    EXPECT_EQ(rig.browser->RowToJoin(), -1);
    EXPECT_EQ(rig.playerList->GetItemCount(), 0);
    EXPECT_EQ(rig.infoList->GetItemCount(), 0);
    EXPECT_FALSE(rig.host.join);
    ASSERT_TRUE(rig.WaitForQueries(6));
    for (int i : {2, 1, 0}) {
        rig.servers.Release(ServerAddress(i));
        ASSERT_TRUE(rig.WaitForRows(rig.serverList->GetItemCount() + 1));
    }
    // It answered second: row 1, selected, its lists back, Join enabled.
    EXPECT_EQ(rig.browser->RowToJoin(), 1);
    EXPECT_EQ(rig.browser->ServerForRow(1)->address, ServerAddress(1));
    EXPECT_EQ(rig.playerList->GetItemCount(), 2);
    EXPECT_EQ(rig.infoList->GetItemCount(), 14);
    EXPECT_TRUE(rig.host.join);

    // Deselected before a refresh: nothing is selected afterwards.
    rig.serverList->SetItemState(1, 0, wxLIST_STATE_SELECTED);
    guitest::Pump();
    rig.browser->RefreshServers();
    ASSERT_TRUE(rig.WaitForQueries(9));
    for (int i : {1, 0, 2})
        rig.servers.Release(ServerAddress(i));
    ASSERT_TRUE(rig.WaitForRows(3));
    EXPECT_EQ(rig.browser->RowToJoin(), -1);
    EXPECT_EQ(rig.playerList->GetItemCount(), 0);
}

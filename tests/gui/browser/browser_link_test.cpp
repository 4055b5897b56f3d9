// The global server link and the status query, end to end on loopback.
#include "BrowserTestRig.h"
#include "tests/common/LoopbackPort.h"

using browsertest::Named;
using browsertest::Rig;
using fakes::ServerAddress;
using Calls = std::vector<std::string>;

TEST(BrowserLink, ConnectsListsServersInReplyOrderAndReportsTheLink)
{
    Rig rig;
    rig.Connect();
    EXPECT_EQ(rig.host.TakeCalls(), (Calls{"LinkState on", "EnableRefresh on", "Alert Connected to global server."}));

    rig.servers.Hold(true);
    rig.Announce(3, [](int i) { return Named("Server " + std::to_string(i)); });
    ASSERT_TRUE(rig.WaitForQueries(3));
    // One 8-byte query per server, to the query port (not the game port).
    for (const auto& q : rig.servers.Queries())
        EXPECT_EQ(q.bytes, "\\status\\") << q.to;
    EXPECT_EQ(rig.servers.Queries().size(), 3u);
    EXPECT_EQ(rig.serverList->GetItemCount(), 0);  // no row before a reply

    for (int i : {2, 0, 1}) {
        rig.servers.Release(ServerAddress(i));
        ASSERT_TRUE(rig.WaitForRows(rig.serverList->GetItemCount() + 1));
    }
    EXPECT_EQ(rig.ServerNames(), (Calls{"Server 2", "Server 0", "Server 1"}));
    EXPECT_EQ(rig.Cell(0, 1), "CTF");
    EXPECT_EQ(rig.Cell(0, 2), "Glacier");
    EXPECT_EQ(rig.Cell(0, 3), "0/16");
    EXPECT_FALSE(rig.Cell(0, 4).empty());
    const ServerRecord* first = rig.browser->ServerForRow(0);
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->address, ServerAddress(2));
    EXPECT_EQ(first->port, "19711");
    EXPECT_EQ(first->id, 102);
    EXPECT_EQ(first->status.Field(StatusField::IpAddress), ServerAddress(2));
    EXPECT_TRUE(rig.host.calls.empty());
}

TEST(BrowserLink, ASecondReplyRewritesItsRowAndTheSelectedServersListsFollowIt)
{
    Rig rig;
    rig.Connect();
    rig.Announce(2, [](int i) { return Named("Server " + std::to_string(i), 8); });
    ASSERT_TRUE(rig.WaitForRows(2));
    const long rowOf0 = rig.browser->Directory().RowOf(rig.browser->Directory().FindServerByAddress(ServerAddress(0), "19711"));
    rig.host.TakeCalls();

    rig.Select(rowOf0);
    EXPECT_EQ(rig.host.TakeCalls(), (Calls{"EnableJoin on"}));
    EXPECT_EQ(rig.browser->RowToJoin(), rowOf0);
    EXPECT_EQ(rig.playerList->GetItemCount(), 8);
    EXPECT_EQ(rig.Column(rig.playerList, 1)[2], "12/2");
    EXPECT_EQ(rig.Column(rig.infoList, 1)[5], "Server 0");
    EXPECT_EQ(rig.Column(rig.infoList, 0).size(), 14u);

    // The selected server changes: 3 players, a new name; the row is rewritten in place.
    fixtures::ReplyContent changed = Named("Renamed", 3);
    changed.gameMode = "OpenPlaying";
    rig.servers.SetReply(ServerAddress(0), fixtures::BuildReply(changed));
    rig.global.Send(fakes::ChangedMessage(100));
    ASSERT_TRUE(guitest::WaitFor([&] { return rig.Cell(rowOf0, 0) == "Renamed"; }));
    EXPECT_EQ(rig.serverList->GetItemCount(), 2);
    EXPECT_EQ(rig.RowImage(rowOf0), 1);  // the mode differs in case only: closed
    EXPECT_EQ(rig.RowImage(1 - rowOf0), 0);
    EXPECT_EQ(rig.Column(rig.playerList, 0), (Calls{"Player0", "Player1", "Player2"}));
    EXPECT_EQ(rig.Column(rig.infoList, 1)[5], "Renamed");

    // Another server's reply leaves the detail lists alone.
    rig.servers.SetReply(ServerAddress(1), fixtures::BuildReply(Named("Other", 0)));
    rig.global.Send(fakes::ChangedMessage(101) + fakes::ChangedMessage(999));
    ASSERT_TRUE(guitest::WaitFor([&] { return rig.Cell(1 - rowOf0, 0) == "Other"; }));
    EXPECT_EQ(rig.playerList->GetItemCount(), 3);
    EXPECT_EQ(rig.Column(rig.infoList, 1)[5], "Renamed");

    // Deselecting disables join and keeps what the lists show.
    rig.serverList->SetItemState(rowOf0, 0, wxLIST_STATE_SELECTED);
    guitest::Pump();
    EXPECT_EQ(rig.host.TakeCalls(), (Calls{"EnableJoin off"}));
    EXPECT_EQ(rig.browser->RowToJoin(), -1);
    EXPECT_EQ(rig.playerList->GetItemCount(), 3);
    EXPECT_EQ(rig.infoList->GetItemCount(), 14);

    // A server without players still shows all 14 rules.
    rig.Select(1 - rowOf0);
    EXPECT_EQ(rig.playerList->GetItemCount(), 0);
    EXPECT_EQ(rig.infoList->GetItemCount(), 14);
    EXPECT_EQ(rig.Column(rig.infoList, 1)[7], ServerAddress(1));
}

TEST(BrowserLink, ARemovedServerLosesItsRowAndTheRowsBehindItMoveUp)
{
    Rig rig;
    rig.Connect();
    rig.servers.Hold(true);
    rig.Announce(4, [](int i) { return Named("S" + std::to_string(i), 2); });
    ASSERT_TRUE(rig.WaitForQueries(4));
    for (int i : {0, 1, 2}) {  // server 3 never answers
        rig.servers.Release(ServerAddress(i));
        ASSERT_TRUE(rig.WaitForRows(i + 1));
    }
    rig.Select(2);
    rig.host.TakeCalls();

    rig.global.Send(fakes::RemovedMessage(103) + fakes::RemovedMessage(555));  // no row, unknown id
    ASSERT_TRUE(guitest::WaitFor([&] { return rig.browser->Directory().Count() == 3; }));
    EXPECT_EQ(rig.ServerNames(), (Calls{"S0", "S1", "S2"}));

    rig.global.Send(fakes::RemovedMessage(101));
    ASSERT_TRUE(rig.WaitForRows(2));
    EXPECT_EQ(rig.ServerNames(), (Calls{"S0", "S2"}));
    EXPECT_EQ(rig.browser->ServerForRow(1)->address, ServerAddress(2));
    EXPECT_EQ(rig.browser->RowToJoin(), 1);  // the selection moved up with its row
    EXPECT_EQ(rig.Column(rig.infoList, 1)[5], "S2");
    EXPECT_TRUE(rig.host.calls.empty());

    // The selected server itself goes: its row does, the details stay.
    rig.global.Send(fakes::RemovedMessage(102));
    ASSERT_TRUE(rig.WaitForRows(1));
    EXPECT_EQ(rig.browser->RowToJoin(), -1);
    EXPECT_EQ(rig.Column(rig.infoList, 1)[5], "S2");
    EXPECT_EQ(rig.playerList->GetItemCount(), 2);
}

TEST(BrowserLink, LosingTheLinkClearsOnlyTheServerListAndTheLinkCanBeReopened)
{
    Rig rig;
    rig.Connect();
    rig.Announce(2, [](int i) { return Named("S" + std::to_string(i), 4); });
    ASSERT_TRUE(rig.WaitForRows(2));
    rig.Select(0);
    rig.host.TakeCalls();

    rig.global.CloseClient();
    ASSERT_TRUE(guitest::WaitFor([&] { return !rig.host.link; }));
    // A link that drops by itself is tried again after a wait, and both
    // commands are offered meanwhile.
    EXPECT_EQ(rig.host.TakeCalls(), (Calls{"EnableJoin off", "LinkState off", "EnableRefresh off",
                                           "Alert Disconnected from global server. +page",
                                           "Alert Connecting again to the global server in 5 seconds. +page",
                                           "LinkWaiting"}));
    EXPECT_TRUE(rig.browser->Session().GlobalReconnectWaiting());
    EXPECT_EQ(rig.serverList->GetItemCount(), 0);
    EXPECT_EQ(rig.browser->Directory().Count(), 0);
    EXPECT_EQ(rig.playerList->GetItemCount(), 4);
    EXPECT_EQ(rig.infoList->GetItemCount(), 14);

    // Reconnect: the global server announces everything anew.
    rig.Connect();
    rig.Announce(2, [](int i) { return Named("S" + std::to_string(i), 4); });
    ASSERT_TRUE(rig.WaitForRows(2));

    // The user's disconnect does the same, and nothing that was still queued
    // for the closed connection touches the next one.
    rig.host.TakeCalls();
    rig.browser->DisconnectGlobalServer();
    rig.browser->ConnectGlobalServer();
    ASSERT_TRUE(guitest::WaitFor([&] { return rig.host.refresh; }));
    // One server announced on the new connection: once its row is there,
    // whatever the old connection still had queued has been handled too.
    rig.servers.SetReply(fakes::ServerAddress(5), fixtures::BuildReply(Named("New")));
    rig.global.Send(fakes::ListedMessage(200, fakes::ServerAddress(5), "19711"));
    ASSERT_TRUE(rig.WaitForRows(1));
    EXPECT_EQ(rig.host.TakeCalls(),
              (Calls{"EnableJoin off", "LinkState off", "EnableRefresh off", "Alert Disconnected from global server. +page",
                     "LinkState on", "EnableRefresh on", "Alert Connected to global server."}));
    EXPECT_EQ(rig.ServerNames(), (Calls{"New"}));
}

TEST(BrowserLink, ARefusedConnectionEndsDisconnected)
{
    const uint16_t closedPort = testkit::FreeLoopbackPort();
    ASSERT_NE(closedPort, 0);
    Rig rig(closedPort);
    rig.browser->ConnectGlobalServer();
    ASSERT_TRUE(guitest::WaitFor([&] { return rig.host.calls.size() >= 7; }));
    EXPECT_EQ(rig.host.TakeCalls(), (Calls{"LinkState on", "EnableJoin off", "LinkState off", "EnableRefresh off",
                                           "Alert Disconnected from global server. +page",
                                           "Alert Connecting again to the global server in 5 seconds. +page",
                                           "LinkWaiting"}));
    // The next try comes by itself after the wait, and is refused again.
    ASSERT_TRUE(guitest::WaitFor([&] { return rig.host.calls.size() >= 7; }, 10000));
    EXPECT_EQ(rig.host.TakeCalls(), (Calls{"LinkState on", "EnableJoin off", "LinkState off", "EnableRefresh off",
                                           "Alert Disconnected from global server. +page",
                                           "Alert Connecting again to the global server in 15 seconds. +page",
                                           "LinkWaiting"}));
    rig.browser->DisconnectGlobalServer();
    EXPECT_FALSE(rig.browser->Session().GlobalReconnectWaiting());
}

TEST(BrowserLink, RefreshEmptiesTheListsAndRebuildsThemInReplyOrder)
{
    Rig rig;
    rig.Connect();
    rig.Announce(3, [](int i) { return Named("S" + std::to_string(i), 1); });
    ASSERT_TRUE(rig.WaitForRows(3));
    rig.Select(1);
    rig.host.TakeCalls();

    rig.servers.Hold(true);
    rig.browser->RefreshServers();
    EXPECT_EQ(rig.host.TakeCalls(), (Calls{"EnableJoin off"}));
    EXPECT_EQ(rig.serverList->GetItemCount(), 0);
    EXPECT_EQ(rig.playerList->GetItemCount(), 0);
    EXPECT_EQ(rig.infoList->GetItemCount(), 0);
    ASSERT_TRUE(rig.WaitForQueries(6));
    for (int i : {1, 2, 0}) {
        rig.servers.Release(ServerAddress(i));
        ASSERT_TRUE(rig.WaitForRows(rig.serverList->GetItemCount() + 1));
    }
    EXPECT_EQ(rig.ServerNames(), (Calls{"S1", "S2", "S0"}));
    EXPECT_EQ(rig.browser->Directory().Count(), 3);
}

TEST(BrowserLink, RepliesThatMatchNoServerAreDropped)
{
    Rig rig;
    rig.Connect();
    // Server 0 answers with its port written "019711"; server 1 properly.
    rig.servers.SetReply(ServerAddress(0), fixtures::kLeadingZeroPort);
    rig.servers.SetReply(ServerAddress(1), fixtures::kTwoPlayers);
    rig.global.Send(fakes::ListedMessage(1, ServerAddress(0), "19711") +
                    fakes::ListedMessage(2, ServerAddress(1), "19711"));
    ASSERT_TRUE(rig.WaitForRows(1));
    ASSERT_TRUE(guitest::WaitFor([&] { return rig.servers.ReplyCount() == 2; }));
    // A reply nobody asked for, from an address that was never announced.
    const uint16_t clientPort = rig.servers.Queries().front().fromPort;
    rig.servers.SendUnasked("127.0.0.250", clientPort, fixtures::kTwoPlayers);
    // A reply asked for afterwards reaches the same socket after it: once
    // its row is there, the unasked one has been read.
    rig.servers.SetReply(ServerAddress(2), fixtures::BuildReply(Named("Later")));
    rig.global.Send(fakes::ListedMessage(3, ServerAddress(2), "19711"));
    ASSERT_TRUE(rig.WaitForRows(2));
    EXPECT_EQ(rig.ServerNames(), (Calls{"Vandor Arena", "Later"}));
    EXPECT_EQ(rig.browser->ServerForRow(0)->address, ServerAddress(1));
    EXPECT_EQ(rig.browser->Directory().RowOf(0), -1);
}

TEST(BrowserLink, AnnouncementsTheSocketLayerCannotMatchAreNotQueried)
{
    Rig rig;
    rig.Connect();
    // A host name would need a lookup on the GUI thread; "127.1" is the
    // same host in a form no sender address is ever printed in.
    rig.global.Send(fakes::ListedMessage(1, "no.such.host.invalid", "1") + fakes::ListedMessage(2, "127.1", "1") +
                    fakes::ListedMessage(3, ServerAddress(0), "1"));
    // A later announcement is queried after anything the first ones caused.
    rig.global.Send(fakes::ListedMessage(4, ServerAddress(1), "1"));
    ASSERT_TRUE(rig.WaitForQueries(2));
    EXPECT_EQ(rig.browser->Directory().Count(), 4);
    const auto queries = rig.servers.Queries();
    ASSERT_EQ(queries.size(), 2u);
    EXPECT_EQ(queries[0].to, ServerAddress(0));
    EXPECT_EQ(queries[1].to, ServerAddress(1));
}

TEST(BrowserLink, TenThousandServersAreAllListedAndRefreshedWithoutALostReply)
{
    constexpr int kServers = 10000;
    Rig rig;
    rig.servers.KeepQueries(false);
    // Half the receive buffer most systems grant, not the larger one we ask
    // for: it holds some hundred replies.
    rig.browser->SetQueryReceiveBuffer(212992 / 2);
    ASSERT_LE(rig.browser->QueryReceiveBufferSize(), 212992);
    rig.Connect();
    rig.Announce(kServers, [](int i) { return Named("Server " + std::to_string(i), i % 21); });
    ASSERT_TRUE(rig.WaitForRows(kServers, 120000)) << rig.serverList->GetItemCount() << " rows, "
                                                   << rig.servers.ReplyCount() << " replies sent, " << rig.browser->Directory().RowCount() << " with a row, " << rig.browser->WaitingQueries() << " waiting, " << rig.browser->OutstandingQueries() << " outstanding";
    // One query a server, and another only for a reply the system dropped
    // (a loaded machine may keep the reader from the socket for a moment).
    EXPECT_GE(rig.servers.QueryCount(), static_cast<size_t>(kServers));
    EXPECT_LE(rig.servers.QueryCount(), kServers + rig.browser->Session().RepliesDroppedSoFar());

    rig.browser->RefreshServers();
    ASSERT_TRUE(rig.WaitForRows(kServers, 120000)) << rig.serverList->GetItemCount() << " rows after refresh";
    EXPECT_GE(rig.servers.QueryCount(), static_cast<size_t>(2 * kServers));
    EXPECT_LE(rig.servers.QueryCount(), 2 * kServers + rig.browser->Session().RepliesDroppedSoFar());
    EXPECT_EQ(rig.browser->WaitingQueries(), 0u);
    // Every row names the server it belongs to.
    for (long row : {0L, 4321L, kServers - 1L}) {
        const ServerRecord* s = rig.browser->ServerForRow(row);
        ASSERT_NE(s, nullptr);
        EXPECT_EQ(rig.Cell(row, 0), s->status.Field(StatusField::HostName));
        EXPECT_EQ(s->status.Field(StatusField::IpAddress), s->address);
    }
}

TEST(BrowserLink, ALongRunOfRemovalsKeepsTheSelectionOnItsServerWithoutSelectionEvents)
{
    constexpr int kServers = 60;
    Rig rig;
    rig.Connect();
    rig.Announce(kServers, [](int i) { return Named("S" + std::to_string(i)); });
    ASSERT_TRUE(rig.WaitForRows(kServers));
    std::vector<std::string> before = rig.ServerNames();
    const std::string selected = before[40];
    rig.Select(40);
    rig.host.TakeCalls();

    // Rows 0..19 and 50 go in one run of messages.
    std::string run;
    std::vector<std::string> after;
    for (long row = 0; row < kServers; ++row) {
        if (row < 20 || row == 50)
            run += fakes::RemovedMessage(rig.browser->ServerForRow(row)->id);
        else
            after.push_back(before[static_cast<size_t>(row)]);
    }
    rig.global.Send(run);
    ASSERT_TRUE(rig.WaitForRows(kServers - 21));
    EXPECT_EQ(rig.ServerNames(), after);
    EXPECT_EQ(rig.browser->RowToJoin(), 20);
    EXPECT_EQ(rig.Cell(20, 0), selected);
    EXPECT_EQ(rig.browser->ServerForRow(20)->status.Field(StatusField::HostName), selected);
    EXPECT_TRUE(rig.host.calls.empty());

    // And when the selected server is among them, nothing stays selected.
    run.clear();
    for (long row = 10; row < 30; ++row)
        run += fakes::RemovedMessage(rig.browser->ServerForRow(row)->id);
    rig.global.Send(run);
    ASSERT_TRUE(rig.WaitForRows(kServers - 41));
    EXPECT_EQ(rig.browser->RowToJoin(), -1);
    EXPECT_TRUE(rig.host.calls.empty());
    EXPECT_EQ(rig.browser->Directory().Count(), kServers - 41);
}

TEST(BrowserLink, WhatTheGlobalServerWritesOnAcceptIsReadEvenBeforeTheConnectionIsReported)
{
    Rig rig;
    std::string greeting;
    for (int i = 0; i < 3; ++i) {
        rig.servers.SetReply(ServerAddress(i), fixtures::BuildReply(Named("G" + std::to_string(i))));
        greeting += fakes::ListedMessage(i, ServerAddress(i), "19711");
    }
    // Split inside a message, so that its end comes with a later read.
    rig.global.SetGreeting(greeting.substr(0, 10));
    for (int round = 0; round < 5; ++round) {
        rig.browser->ConnectGlobalServer();
        ASSERT_TRUE(guitest::WaitFor([&] { return rig.global.Accepted() == round + 1; }));
        guitest::PumpFor(20);
        rig.global.Send(greeting.substr(10));
        ASSERT_TRUE(rig.WaitForRows(3)) << "round " << round;
        EXPECT_TRUE(rig.host.refresh);
        rig.browser->DisconnectGlobalServer();
    }
}

/*
 * Checks the channel list window against the list that a second client, bob, gets from the same
 * real server. In each round bob sends LIST first, then the program's window is opened or refilled
 * and the two are compared row by row, so nothing may change on the server between the two
 * requests. The reply that ends a list also lands in the status window; the test counts those
 * lines, 1, 2, then 3, to know when a round's rows are complete.
 */
#include <gtest/gtest.h>

#include "ChatFixture.h"
#include "chatui/ChannelListDlg.h"

using namespace guitest;

namespace {

using Rows = std::vector<ChannelListDlg::Row>;

// The server's channel list as another client gets it, in the server's
// order (the server sends the same order while nothing changes): the rows
// the program must show, bytes as received.
Rows ListAsSeenBy(IrcPeer& peer, std::string* end)
{
    // Bob lists three times over one connection, so only lines after this mark belong to the
    // current reply.
    const size_t mark = peer.Lines().size();
    peer.Send("LIST");
    EXPECT_TRUE(peer.WaitForLine(" 323 "));
    Rows rows;
    for (const std::string& line : peer.LinesSince(mark)) {
        const ReplyParts r = SplitReply(line);
        // Word 0 is the sender and word 2 the receiver's nickname: ":irc.test 322 bob #beta 1
        // :tea" becomes {"#beta", "1", "tea"}.
        if (r.words.size() >= 5 && r.words[1] == "322")
            rows.push_back({r.words[3], r.words[4], r.trailing});
        // The space is part of the line as the status window shows it, which the counts below look
        // for.
        if (r.words.size() >= 2 && r.words[1] == "323")
            *end = r.trailing + " ";
    }
    return rows;
}

std::string Describe(const Rows& rows)
{
    std::string out;
    for (const auto& r : rows)
        out += r.channel + " | " + r.users + " | " + r.topic + "\n";
    return out;
}

bool SameRows(const Rows& a, const Rows& b)
{
    // With both ends given, lists of different length compare unequal instead of being read past
    // the shorter one.
    return std::equal(a.begin(), a.end(), b.begin(), b.end(), [](const auto& x, const auto& y) {
        return x.channel == y.channel && x.users == y.users && x.topic == y.topic;
    });
}

}  // namespace

TEST_P(ChatTest, ChannelListWindowShowsTheServersListAndJoinsARow)
{
    StartRegistered("ann");
    IrcPeer bob, carol;
    ASSERT_TRUE(bob.Connect(server->Address(), server->Port(), "bob"));
    ASSERT_TRUE(carol.Connect(server->Address(), server->Port(), "carol"));
    bob.Send("JOIN #alpha");
    // The literals are split because a hex escape takes every hex digit that follows: \x02 would
    // swallow the b of bold and \x03 the 4.
    bob.Send("TOPIC #alpha :first \x02" "bold\x02 \x03" "4,1red");
    bob.Send("JOIN #beta");
    ASSERT_TRUE(bob.WaitForLine(" JOIN :#beta"));
    carol.Send("JOIN #alpha");
    // Carol has her own connection, so bob's replies say nothing about her join; 366 ends her
    // names list and shows that she is in.
    ASSERT_TRUE(carol.WaitForLine(" 366 "));

    std::string endLine;
    const Rows first = ListAsSeenBy(bob, &endLine);
    ASSERT_GE(first.size(), 2u) << Describe(first);
    EXPECT_EQ(frame->WxView()->ChannelList(), nullptr);

    // The server's first reply opens the window; each channel adds a row.
    ASSERT_TRUE(ChooseMenu("Chat", "Channel List"));
    ASSERT_TRUE(WaitFor([&] { return frame->WxView()->ChannelList() != nullptr; }));
    ChannelListDlg* dlg = frame->WxView()->ChannelList();
    ASSERT_TRUE(WaitFor([&] { return CountLines(Status()->ChatBox(), endLine) == 1; }));
    EXPECT_TRUE(dlg->IsShown());
    EXPECT_EQ(dlg->GetTitle(), "Channel List");
    EXPECT_TRUE(SameRows(dlg->Rows(), first)) << Describe(dlg->Rows()) << "--\n" << Describe(first);
    EXPECT_EQ(dlg->ChannelList()->GetItemCount(), static_cast<int>(first.size()));
    EXPECT_EQ(dlg->ChannelList()->GetItemText(0, 0), wxString::FromUTF8(first[0].channel));
    EXPECT_EQ(dlg->ChannelList()->GetItemText(0, 1), wxString::FromUTF8(first[0].users));

    // Listing again while the window is open empties it at once; the rows
    // come back from the new replies, now with a new channel.
    bob.Send("JOIN #gamma");
    ASSERT_TRUE(bob.WaitForLine(" JOIN :#gamma"));
    const Rows second = ListAsSeenBy(bob, &endLine);
    ASSERT_EQ(second.size(), first.size() + 1) << Describe(second);
    ASSERT_TRUE(ChooseMenu("Chat", "Channel List"));
    // Checked without waiting, since a wait would let the new replies put rows back.
    EXPECT_TRUE(dlg->Rows().empty());
    EXPECT_EQ(dlg->ChannelList()->GetItemCount(), 0);
    ASSERT_TRUE(WaitFor([&] { return CountLines(Status()->ChatBox(), endLine) == 2; }));
    EXPECT_EQ(frame->WxView()->ChannelList(), dlg);
    EXPECT_TRUE(SameRows(dlg->Rows(), second)) << Describe(dlg->Rows()) << "--\n" << Describe(second);

    // Activating the row of #beta joins it; the window stays.
    const auto beta = std::find_if(second.begin(), second.end(), [](const auto& r) { return r.channel == "#beta"; });
    ASSERT_NE(beta, second.end());
    // Both lists have the same order, so the position in second is the row: 1 if the server sent
    // #alpha, #beta, #gamma.
    const long row = beta - second.begin();
    wxListCtrl* list = dlg->ChannelList();
    list->SetItemState(row, wxLIST_STATE_SELECTED, wxLIST_STATE_SELECTED);
    wxListEvent activated(wxEVT_LIST_ITEM_ACTIVATED, list->GetId());
    activated.SetEventObject(list);
    activated.m_itemIndex = row;
    list->GetEventHandler()->ProcessEvent(activated);
    EXPECT_TRUE(bob.WaitForLine("ann!"));
    EXPECT_NE(bob.LastMatched().find(" JOIN :#beta"), std::string::npos) << bob.LastMatched();
    ASSERT_TRUE(WaitFor([&] { return Page("#beta") != nullptr; }));
    EXPECT_TRUE(ShowsLine(Page("#beta")->ChatBox(), "You are now talking in #beta."));
    EXPECT_EQ(frame->WxView()->ChannelList(), dlg);

    // Closed, the window is gone with its rows; the next list opens a new one.
    bool destroyed = false;
    dlg->Bind(wxEVT_DESTROY, [&](wxWindowDestroyEvent& ev) {
        // Destroy events of child windows travel up to the dialog too, so only its own counts.
        if (ev.GetWindow() == dlg)
            destroyed = true;
        ev.Skip();
    });
    dlg->Close();
    EXPECT_EQ(frame->WxView()->ChannelList(), nullptr);
    // wx deletes a closed top-level window later, from the event loop; after this wait dlg
    // dangles.
    ASSERT_TRUE(WaitFor([&] { return destroyed; }));
    // Listed afresh because ann's join has raised the users of #beta from 1 to 2.
    const Rows third = ListAsSeenBy(bob, &endLine);
    ASSERT_TRUE(ChooseMenu("Chat", "Channel List"));
    ASSERT_TRUE(WaitFor([&] { return CountLines(Status()->ChatBox(), endLine) == 3; }));
    ChannelListDlg* again = frame->WxView()->ChannelList();
    ASSERT_NE(again, nullptr);
    EXPECT_TRUE(again->IsShown());
    EXPECT_TRUE(SameRows(again->Rows(), third)) << Describe(again->Rows()) << "--\n" << Describe(third);
}

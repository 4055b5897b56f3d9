#include <gtest/gtest.h>

#include "ChatFixture.h"

using namespace guitest;

// One private window per peer nickname (compared as the server does), opened
// minimised by an incoming message or in front by "Private Chat", renamed
// with its peer, and gone with its text once closed.
TEST_P(ChatTest, PrivateWindowsFollowTheirPeers)
{
    StartRegistered("quen");

    // 'Ann' and, once she has gone, 'ann': the servers take them for the
    // same name, and so does the program.
    auto Ann = std::make_unique<IrcPeer>();
    ASSERT_TRUE(Ann->Connect(server->Address(), server->Port(), "Ann"));
    Ann->Send("PRIVMSG quen :first");
    ASSERT_TRUE(WaitFor([&] { return PrivateWindowOf("Ann") != nullptr; }));
    PrivmsgDlg* upper = PrivateWindowOf("Ann");
    EXPECT_EQ(upper->GetTitle(), "Ann");
    EXPECT_TRUE(WaitFor([&] { return upper->IsIconized(); }));
    Ann->Send("PRIVMSG quen :second");
    EXPECT_TRUE(WaitFor([&] { return ShownLines(upper->ChatBox()).size() == 3; }));
    EXPECT_EQ(ShownLines(upper->ChatBox()), (std::vector<std::string>{"", "<Ann> first", "<Ann> second"}));
    EXPECT_EQ(Chat().PrivateWindows().size(), 1u);
    Ann->Send("QUIT :gone");
    ASSERT_TRUE(Ann->WaitForLine("ERROR"));
    Ann.reset();

    IrcPeer ann;
    ASSERT_TRUE(ann.Connect(server->Address(), server->Port(), "ann"));
    ann.Send("PRIVMSG quen :lower case");
    PrivmsgDlg* lower = upper;
    EXPECT_TRUE(WaitFor([&] { return ShowsLine(lower->ChatBox(), "<ann> lower case"); }));
    EXPECT_EQ(Chat().PrivateWindows().size(), 1u);
    EXPECT_EQ(ShownLines(upper->ChatBox()),
              (std::vector<std::string>{"", "<Ann> first", "<Ann> second", "<ann> lower case"}));
    EXPECT_TRUE(WaitFor([&] { return lower->IsIconized(); }));

    // "Private Chat" on the user list: restores a minimised window, and
    // opens a new one in front.
    IrcPeer bea;
    ASSERT_TRUE(bea.Connect(server->Address(), server->Port(), "bea"));
    bea.Send("JOIN #pm");
    ASSERT_TRUE(bea.WaitForLine(" JOIN :#pm"));
    ann.Send("JOIN #pm");
    ASSERT_TRUE(ann.WaitForLine(" 366 "));
    TypeLine(Status()->CommandEdit(), "/JOIN #pm");
    ASSERT_TRUE(WaitFor([&] { return Page("#pm") && UserLines(Page("#pm")).size() == 3; }));
    ChannelPage* page = Page("#pm");
    ASSERT_TRUE(UserItem(page, "ann").IsOk());
    frame->WxView()->PrivateChatRequested(page, UserItem(page, "ann"));
    EXPECT_TRUE(WaitFor([&] { return !lower->IsIconized(); }));
    EXPECT_EQ(Chat().PrivateWindows().size(), 1u);

    ASSERT_TRUE(UserItem(page, "@bea").IsOk());
    frame->WxView()->PrivateChatRequested(page, UserItem(page, "@bea"));
    ASSERT_NE(PrivateWindowOf("bea"), nullptr);
    PrivmsgDlg* front = PrivateWindowOf("bea");
    EXPECT_EQ(front->GetTitle(), "bea");
    EXPECT_TRUE(WaitFor([&] { return front->IsShown(); }));
    bea.Send("PRIVMSG quen :hello there");
    EXPECT_TRUE(WaitFor([&] { return ShowsLine(front->ChatBox(), "<bea> hello there"); }));
    EXPECT_FALSE(front->IsIconized());
    EXPECT_EQ(Chat().PrivateWindows().size(), 2u);

    // Closed, the window and its text are gone; the next message opens a
    // new, empty, minimised one.
    bool destroyed = false;
    front->Bind(wxEVT_DESTROY, [&](wxWindowDestroyEvent& ev) {
        if (ev.GetWindow() == front)
            destroyed = true;
        ev.Skip();
    });
    front->Close();
    EXPECT_EQ(PrivateWindowOf("bea"), nullptr);
    ASSERT_TRUE(WaitFor([&] { return destroyed; }));
    bea.Send("PRIVMSG quen :again");
    ASSERT_TRUE(WaitFor([&] { return PrivateWindowOf("bea") != nullptr; }));
    PrivmsgDlg* reopened = PrivateWindowOf("bea");
    EXPECT_TRUE(WaitFor([&] { return ShownLines(reopened->ChatBox()).size() == 2; }));
    EXPECT_EQ(ShownLines(reopened->ChatBox()), (std::vector<std::string>{"", "<bea> again"}));
    EXPECT_TRUE(WaitFor([&] { return reopened->IsIconized(); }));

    // The peer's new nickname renames the window; her messages stay in it.
    bea.Send("NICK bee");
    EXPECT_TRUE(WaitFor([&] { return PrivateWindowOf("bee") == reopened; }));
    EXPECT_EQ(PrivateWindowOf("bea"), nullptr);
    EXPECT_EQ(reopened->GetTitle(), "bee");
    bea.Send("PRIVMSG quen :renamed");
    EXPECT_TRUE(WaitFor([&] { return ShowsLine(reopened->ChatBox(), "<bee> renamed"); }));
    EXPECT_EQ(ShownLines(reopened->ChatBox()),
              (std::vector<std::string>{"", "<bea> again", "bea is now known as bee.", "<bee> renamed"}));
    EXPECT_TRUE(UserItem(page, "@bee").IsOk());
    EXPECT_FALSE(UserItem(page, "@bea").IsOk());
    EXPECT_EQ(Chat().PrivateWindows().size(), 2u);
}

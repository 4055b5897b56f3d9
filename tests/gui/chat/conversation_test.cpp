#include <gtest/gtest.h>

#include <cerrno>
#include <fstream>
#include <system_error>

#include "ChatFixture.h"
#include "chatui/ChatAttention.h"
#include "chatui/WxChatView.h"

using namespace guitest;

TEST_P(ChatTest, ConversationInAChannelWithASecondClient)
{
    StartRegistered("ann", true);
    EXPECT_EQ(Chat().CurrentNick(), "ann");
    EXPECT_NE(ShownText(Status()->ChatBox()).find("Connected to server."), std::string::npos);

    IrcPeer bob;
    ASSERT_TRUE(bob.Connect(server->Address(), server->Port(), "bob"));
    // The first to join a channel becomes its operator, which bob needs for MODE and KICK later,
    // so his join is awaited before ann's.
    bob.Send("JOIN #test");
    ASSERT_TRUE(bob.WaitForLine("JOIN"));

    // A raw command from the status window's input line.
    TypeLine(Status()->CommandEdit(), "/JOIN #test");
    ASSERT_TRUE(WaitFor([&] { return Page("#test") != nullptr; }));
    ChannelPage* page = Page("#test");
    EXPECT_TRUE(WaitFor([&] { return PageShows(page, "You are now talking in #test."); }));
    // The page can be open before the names reply has filled its list, so the users get a wait of
    // their own.
    ASSERT_TRUE(WaitFor([&] { return UserLines(page).size() == 2; })) << UserLines(page).size();
    // In the order of the server's names reply, never sorted.
    EXPECT_EQ(UserLines(page), (std::vector<std::string>{"ann", "@bob"}));

    bob.Send("PRIVMSG #test :hello \x02there\x02 \x03" "4red");
    EXPECT_TRUE(WaitFor([&] { return PageShows(page, "<bob> hello there red"); }));
    bob.Send("PRIVMSG #test :\x01" "ACTION waves\x01");
    EXPECT_TRUE(WaitFor([&] { return PageShows(page, "bob waves"); }));

    TypeLine(page->CommandEdit(), "hi bob");
    EXPECT_TRUE(bob.WaitForLine("PRIVMSG #test :hi bob"));
    // A server does not send a channel message back to its author, so this line is the program's
    // own.
    EXPECT_TRUE(PageShows(page, "<ann> hi bob"));
    EXPECT_TRUE(page->CommandEdit()->GetValue().empty());

    bob.Send("MODE #test +v ann");
    EXPECT_TRUE(WaitFor([&] { return UserLines(page) == std::vector<std::string>{"+ann", "@bob"}; }));
    bob.Send("NICK robert");
    EXPECT_TRUE(WaitFor([&] { return PageShows(page, "bob is now known as robert."); }));
    EXPECT_EQ(UserLines(page), (std::vector<std::string>{"+ann", "@robert"}));

    // A private message opens a minimised window for the peer.
    bob.Send("PRIVMSG ann :psst");
    ASSERT_TRUE(WaitFor([&] { return PrivateWindowOf("robert") != nullptr; }));
    PrivmsgDlg* priv = PrivateWindowOf("robert");
    EXPECT_TRUE(WaitFor([&] { return ShownText(priv->ChatBox()).find("<robert> psst") != std::string::npos; }));
    EXPECT_EQ(priv->GetTitle(), "robert");
    TypeLine(priv->CommandEdit(), "/me nods");
    // Bob's connection now goes by robert, so the private reply is addressed to that name.
    EXPECT_TRUE(bob.WaitForLine("PRIVMSG robert :\x01" "ACTION nods\x01"));

    bob.Send("KICK #test ann :enough");
    EXPECT_TRUE(WaitFor([&] { return Page("#test") == nullptr; }));
    EXPECT_TRUE(WaitFor([&] {
        return ShownText(Status()->ChatBox()).find("You have been kicked from #test by robert (enough).") !=
               std::string::npos;
    }));

    // The channel was logged with dated lines, its codes removed.
    std::ifstream log("chatlogs/#test.txt");
    std::string logged((std::istreambuf_iterator<char>(log)), {});
    // A missing log leaves the string empty and fails here; the check for \x02 alone would pass.
    EXPECT_NE(logged.find("] <bob> hello there red"), std::string::npos) << logged;
    EXPECT_EQ(logged.find('\x02'), std::string::npos);

    // Back in the channel, the peer's quit is noted on the page and in the
    // private window, which stays open.
    TypeLine(Status()->CommandEdit(), "/JOIN #test");
    // The kick closed the old page, so it is looked up anew, and robert must be listed before he
    // quits.
    ASSERT_TRUE(WaitFor([&] { return Page("#test") && UserLines(Page("#test")).size() == 2; }));
    bob.Send("QUIT :bye");
    // The servers dress the reason differently ("bye" in quotes, "Quit: bye").
    EXPECT_TRUE(WaitFor([&] { return PageShows(Page("#test"), "robert quit ("); }));
    EXPECT_TRUE(PageShows(Page("#test"), "bye")) << ShownText(Page("#test")->ChatBox());
    EXPECT_TRUE(WaitFor([&] { return ShownText(priv->ChatBox()).find("robert quit (") != std::string::npos; }));
    // Voice ended with the kick: ann is back without her +.
    EXPECT_EQ(UserLines(Page("#test")), (std::vector<std::string>{"ann"}));
    EXPECT_EQ(PrivateWindowOf("robert"), priv);
}

TEST_P(ChatTest, NicknameInUseAsksForAnotherBeforeRegistration)
{
    IrcPeer holder;
    // The nickname must be held before the program starts, or the server would give it to the
    // program.
    ASSERT_TRUE(holder.Connect(server->Address(), server->Port(), "taken"));
    UserSettings s;
    s.Nickname = "taken";
    WriteSettings(s);
    // The dialog opens from inside the socket handler; it is answered there.
    wxTEST_DIALOG(
        {
            MakeFrame(Endpoints());
            WaitFor([&] { return frame->Chat()->ChatRegistered(); }, 10000);
        },
        AnswerTextEntry("fresh"));
    // The wait inside the dialog block drops its result, so a timeout shows up here.
    EXPECT_TRUE(frame->Chat()->ChatRegistered());
    EXPECT_EQ(Chat().CurrentNick(), "fresh");
    EXPECT_EQ(ReadUserSettingsFile(kUserDataFileName)->Nickname, "fresh");
}

TEST_P(ChatTest, DisconnectKeepsPagesAndEmptiesUserLists)
{
    StartRegistered("ann");
    TypeLine(Status()->CommandEdit(), "/JOIN #keep");
    ASSERT_TRUE(WaitFor([&] { return Page("#keep") && UserLines(Page("#keep")).size() == 1; }));
    frame->DisconnectChat();
    EXPECT_FALSE(frame->ChatConnected());
    ASSERT_NE(Page("#keep"), nullptr);
    // No users, and the page says it is not joined: in its list and caption.
    EXPECT_EQ(UserLines(Page("#keep")), std::vector<std::string>{"not joined"});
    EXPECT_EQ(Caption(Page("#keep")), "(#keep)");
    EXPECT_TRUE(PageShows(Page("#keep"), "Disconnected from server."));

    // The next welcome joins the open page again by itself.
    frame->ConnectChat();
    ASSERT_TRUE(WaitFor([&] { return Chat().ChatRegistered(); }, 10000));
    EXPECT_TRUE(WaitFor([&] { return PageShows(Page("#keep"), "Rejoined channel #keep."); }));
    EXPECT_TRUE(WaitFor([&] { return UserLines(Page("#keep")).size() == 1 && UserLines(Page("#keep"))[0] != "not joined"; }));
    EXPECT_EQ(Caption(Page("#keep")), "#keep");
    EXPECT_EQ(Chat().JoinedChannels().size(), 1u);
}

// Logs that cannot be written (a file where their folder goes) are said in
// the status window once per file, however many lines come.
TEST_P(ChatTest, ALogThatCannotBeWrittenIsSaidOncePerFile)
{
    std::ofstream("chatlogs") << "not a folder";
    StartRegistered("ann", true);
    IrcPeer bob, cat;
    ASSERT_TRUE(bob.Connect(server->Address(), server->Port(), "bob"));
    ASSERT_TRUE(cat.Connect(server->Address(), server->Port(), "cat"));
    for (const char* text : {"one", "two", "three"}) {
        bob.Send(std::string("PRIVMSG ann :") + text);
        cat.Send(std::string("PRIVMSG ann :") + text);
        ASSERT_TRUE(WaitFor([&] {
            return PrivateWindowOf("bob") && PrivateWindowOf("cat") &&
                   ShowsLine(PrivateWindowOf("bob")->ChatBox(), std::string("<bob> ") + text) &&
                   ShowsLine(PrivateWindowOf("cat")->ChatBox(), std::string("<cat> ") + text);
        }));
        PumpFor(50);  // an idle pass: the logs are flushed and tried again
    }
    const std::string reason = std::system_category().message(ENOTDIR);
    EXPECT_EQ(CountLines(Status()->ChatBox(), "Could not write chatlogs/bob.txt: " + reason + "."), 1u);
    EXPECT_EQ(CountLines(Status()->ChatBox(), "Could not write chatlogs/cat.txt: " + reason + "."), 1u);
    std::ifstream kept("chatlogs");
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(kept), {}), "not a folder");
}

// ChatTest cases from other files linked into the same program run through this too. The name
// function ends test names in the server, as in /ngircd, rather than in an index such as /0.
INSTANTIATE_TEST_SUITE_P(RealServers, ChatTest, ::testing::Values("ngircd", "inspircd"),
                         [](const auto& info) { return std::string(info.param); });

// A page that is not the selected one counts its messages and mentions on
// its tab, the tray's tooltip counts the mentions, and selecting the page
// clears both.
TEST_P(ChatTest, TabsShowActivityAndMentionsUntilSelected)
{
    StartRegistered("ann");
    IrcPeer bob;
    ASSERT_TRUE(bob.Connect(server->Address(), server->Port(), "bob"));
    bob.Send("JOIN #one");
    ASSERT_TRUE(bob.WaitForLine("JOIN"));
    TypeLine(Status()->CommandEdit(), "/JOIN #one");
    ASSERT_TRUE(WaitFor([&] { return Page("#one") && UserLines(Page("#one")).size() == 2; }));
    TypeLine(Status()->CommandEdit(), "/JOIN #two");
    ASSERT_TRUE(WaitFor([&] { return Page("#two") && frame->ChatNotebook()->GetCurrentPage() == Page("#two"); }));
    ChannelPage* one = Page("#one");
    wxAuiNotebook* book = frame->ChatNotebook();
    auto marked = [&] { return book->GetPageBitmap(static_cast<size_t>(book->GetPageIndex(one))).IsOk(); };
    EXPECT_FALSE(marked());

    bob.Send("PRIVMSG #one :just chatting");
    ASSERT_TRUE(WaitFor([&] { return PageShows(one, "<bob> just chatting"); }));
    EXPECT_EQ(one->SinceViewed().messages, 1u);
    EXPECT_EQ(one->SinceViewed().mentions, 0u);
    EXPECT_TRUE(marked());
    EXPECT_EQ(frame->WxView()->Attention()->TrayTooltip(), "");

    bob.Send("PRIVMSG #one :ANN, look here");
    ASSERT_TRUE(WaitFor([&] { return PageShows(one, "<bob> ANN, look here"); }));
    EXPECT_EQ(one->SinceViewed().messages, 2u);
    EXPECT_EQ(one->SinceViewed().mentions, 1u);
    EXPECT_EQ(frame->WxView()->Attention()->TrayTooltip(), "1 mention");

    // Lines on the selected page count nothing.
    bob.Send("JOIN #two");
    bob.Send("PRIVMSG #two :ann too");
    ASSERT_TRUE(WaitFor([&] { return PageShows(Page("#two"), "<bob> ann too"); }));
    EXPECT_EQ(Page("#two")->SinceViewed().mentions, 0u);

    book->SetSelection(static_cast<size_t>(book->GetPageIndex(one)));
    PumpFor(50);
    EXPECT_EQ(one->SinceViewed().messages, 0u);
    EXPECT_FALSE(marked());
    EXPECT_EQ(frame->WxView()->Attention()->TrayTooltip(), "");
}

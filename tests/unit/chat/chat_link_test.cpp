// Connecting, registering, disconnecting, and how received bytes become
// handled lines.
#include "unit/chat/SessionFixture.h"

namespace {

using testing::ElementsAre;
using testing::ElementsAreArray;
using testing::IsEmpty;

// Adds nothing to the fixture; it gives these tests their own suite name.
class Link : public SessionFixture {};

TEST_F(Link, ConnectWithoutNicknameAsksForOne)
{
    // An empty nickname ends the attempt before the view is asked to connect, and the link state
    // goes back to off.
    view.nickname = "";
    session.ConnectChat();
    EXPECT_THAT(view.TakeCalls(), ElementsAre("error \"No name specified\"", "options dialog", "link state off"));
}

TEST_F(Link, ConnectRegisterAndDisconnect)
{
    // The test plays the socket: ConnectChat only asks the view to connect, and the session goes
    // on when ChatConnected is called.
    view.connected = false;
    session.ConnectChat();
    EXPECT_THAT(view.TakeCalls(), ElementsAre("link state on", "connect"));
    EXPECT_FALSE(session.ChatRegistered());

    view.connected = true;
    session.ChatConnected();
    EXPECT_THAT(view.TakeCalls(), ElementsAre("status Alert |Connected to server.",
                                              "write \"NICK me\\r\\nUSER me 0 * :Quenlo Server Browser\\r\\n\""));

    Feed(":irc.test 001 me :Welcome\r\n");
    // Registration counts from the server's 001, not from sending NICK and USER.
    EXPECT_TRUE(session.ChatRegistered());
    EXPECT_EQ(session.CurrentNick(), "me");

    view.TakeCalls();
    session.DisconnectChat();
    // No page is open yet, so one is created to show the line. A disconnect the user asked for
    // sets up no reconnect, unlike a lost link.
    EXPECT_THAT(view.TakeCalls(),
                ElementsAre("status Alert |Disconnected from server.", "create page Notification",
                            "page Notification Alert |Disconnected from server.", "link state off", "close link"));
}

TEST_F(Link, ConnectedLineAlsoGoesToTheCurrentPage)
{
    BuildWorld();
    session.ChatConnected();
    // With #b as the current page the line goes there as well, and no Notification page is needed.
    EXPECT_THAT(view.TakeCalls(), ElementsAre("status Alert |Connected to server.", "page #b Alert |Connected to server.",
                                              "write \"NICK me\\r\\nUSER me 0 * :Quenlo Server Browser\\r\\n\""));
}

TEST_F(Link, LostLinkEmptiesUserListsButKeepsPages)
{
    BuildWorld();
    session.ChatLost();
    // Every channel is emptied and marked as not joined before the alerts go out. These reach the
    // status window and the current page #b, but not #a.
    EXPECT_THAT(view.TakeCalls(),
                ElementsAre("users #a cleared", "page #a not joined", "users #b cleared", "page #b not joined",
                            "status Alert |Disconnected from server.", "page #b Alert |Disconnected from server.",
                            "link state off", "close link", "status Alert |Connecting again in 5 seconds.",
                            "page #b Alert |Connecting again in 5 seconds.", "reconnect waiting"));
    // JoinedChannels keeps the entries of channels that are no longer joined, which is what lets a
    // later join find its page.
    ASSERT_EQ(session.JoinedChannels().size(), 2u);
    EXPECT_THAT(Users("#a"), IsEmpty());

    // The own join after reconnecting reuses the page.
    view.connected = true;
    session.ConnectChat();
    session.ChatConnected();
    Feed(":irc.test 001 me :Welcome\r\n");
    // Other calls may come in between, so only the ones that matter here are asked for, in no
    // fixed order.
    EXPECT_THAT(FeedAndTake(":me!u@h JOIN :#a\r\n:irc.test 353 me = #a :me @op\r\n"),
                testing::IsSupersetOf({"page #a joined", "page #a Event |Rejoined channel #a.", "user #a + \"me\"", "user #a + \"@op\""}));
    EXPECT_EQ(Users("#a"), (std::vector<std::string>{"me", "@op"}));
    // Still two pages: a third would mean the join had opened a new one for #a.
    EXPECT_EQ(view.AlivePages(), 2u);
}

TEST_F(Link, ALineSplitOverReadsIsHandledOnceWhenComplete)
{
    // The first line arrives in three reads, with its CR and LF in different ones. A CR alone
    // doesn't finish a line, so nothing is answered until the LF comes; then all three PINGs are
    // answered in order.
    Register();
    EXPECT_THAT(FeedAndTake("PING :ab"), IsEmpty());
    EXPECT_THAT(FeedAndTake("c\r"), IsEmpty());
    EXPECT_THAT(FeedAndTake("\nPING :x\r\nPING :y\r\n"),
                ElementsAre("write \"PONG :abc\\r\\n\"", "write \"PONG :x\\r\\n\"", "write \"PONG :y\\r\\n\""));
}

TEST_F(Link, ErrorEndsTheLinkAfterTheLinesOfItsRead)
{
    BuildWorld();
    // The ERROR text is shown at once, but closing waits until the rest of the read is handled:
    // bob's message still reaches #a and the PING still gets its PONG before the user lists are
    // cleared.
    EXPECT_THAT(FeedAndTake("ERROR :Closing link\r\n:bob!u@h PRIVMSG #a :last words\r\nPING :after\r\n"),
                ElementsAre("page #b Alert |Closing link", "status Alert |Closing link",
                            "page #a Message |<bob> last words", "write \"PONG :after\\r\\n\"", "users #a cleared",
                            "page #a not joined", "users #b cleared", "page #b not joined",
                            "status Alert |Disconnected from server.", "page #b Alert |Disconnected from server.",
                            "link state off", "close link", "status Alert |Connecting again in 5 seconds.",
                            "page #b Alert |Connecting again in 5 seconds.", "reconnect waiting"));
    EXPECT_EQ(session.Buffer().CompleteLines(), 0u);
}

TEST_F(Link, ErrorWithoutAPageOpensTheNotificationPage)
{
    Register();
    // The page is created for the ERROR text and then used again for the disconnect and reconnect
    // lines, so there is just one create call.
    EXPECT_THAT(FeedAndTake("ERROR :Closing link\r\n"),
                ElementsAre("create page Notification", "page Notification Alert |Closing link",
                            "status Alert |Closing link", "status Alert |Disconnected from server.",
                            "page Notification Alert |Disconnected from server.", "link state off", "close link",
                            "status Alert |Connecting again in 5 seconds.",
                            "page Notification Alert |Connecting again in 5 seconds.", "reconnect waiting"));
}

TEST_F(Link, AStalePartialLineDoesNotSpoilTheNextLink)
{
    Register();
    Feed(":irc.test 372 me :- half a li");
    session.DisconnectChat();
    view.connected = true;
    session.ConnectChat();
    session.ChatConnected();
    // If the half line were still held, the welcome would be glued to its end and read as part of
    // a 372 line, and the session would never see the 001.
    Feed(":irc.test 001 me :Welcome\r\n");
    EXPECT_TRUE(session.ChatRegistered());
}

TEST_F(Link, AnOverlongLineIsDroppedAndTheLinkGoesOn)
{
    Register();
    const std::string chunk(1024, 'x');
    // Gathers the calls of all the reads, so a notice repeated on a later read would show up. The
    // 1100 chunks make 1,126,400 bytes, past the 1,048,576 of 1 MiB.
    const auto overlong = [&] {
        std::vector<std::string> calls = FeedAndTake(":irc.test 372 me :");
        for (int i = 0; i < 1100; ++i) {  // 1.1 MiB, read by read
            const auto more = FeedAndTake(chunk);
            calls.insert(calls.end(), more.begin(), more.end());
        }
        return calls;
    };
    EXPECT_THAT(overlong(), ElementsAre("status Alert |A line from the server longer than 1 MiB was dropped."));
    // No line end has come yet, so the session is still dropping, and what it holds stays bounded
    // however much more arrives.
    EXPECT_TRUE(session.Buffer().DroppingOverlongLine());
    EXPECT_LE(session.Buffer().Partial().size(), ChatBuffer::kMaxLineLength + 1);
    // The rest up to the first line end belongs to the dropped line and is thrown away with it;
    // the PING after it is handled as usual.
    EXPECT_THAT(FeedAndTake("end of it\r\nPING :still here\r\n"), ElementsAre("write \"PONG :still here\\r\\n\""));
    // Said once a link.
    EXPECT_THAT(overlong(), IsEmpty());
}

TEST_F(Link, RegistrationTimesOutAfterAMinute)
{
    using testing::AllOf;
    using testing::HasSubstr;
    using testing::StartsWith;
    const char* kNoAnswer = "No answer from the chat server within 60 seconds.";
    std::time_t now = kNow;
    ChatClock clock = FixedClock();
    // The clock reads the local variable by reference, so the test moves time by changing it. The
    // variable has to outlive the session that uses the clock.
    clock.now = [&] { return now; };
    ChatSession timed(view, view, view, clock);
    view.connected = false;
    timed.ConnectChat();
    // An hour spent connecting must not count, because the wait starts at ChatConnected.
    now += 3600;  // connecting takes no part in it
    view.connected = true;
    timed.ChatConnected();
    view.TakeCalls();
    // One second short of the limit a tick does nothing; the next second brings it to exactly 60,
    // and that is enough to end the wait.
    now += ChatSession::kRegistrationSeconds - 1;
    timed.Tick();
    EXPECT_THAT(view.TakeCalls(), IsEmpty());
    now += 1;
    timed.Tick();
    // Running out of time says why first and then ends as a lost link does, with a reconnect set
    // up.
    EXPECT_THAT(view.TakeCalls(),
                ElementsAre(AllOf(StartsWith("status Alert"), HasSubstr(kNoAnswer)), "create page Notification",
                            AllOf(StartsWith("page Notification Alert"), HasSubstr(kNoAnswer)),
                            AllOf(StartsWith("status Alert"), HasSubstr("Disconnected from server.")),
                            AllOf(StartsWith("page Notification Alert"), HasSubstr("Disconnected from server.")),
                            "link state off", "close link",
                            AllOf(StartsWith("status Alert"), HasSubstr("Connecting again in 5 seconds.")),
                            AllOf(StartsWith("page Notification Alert"), HasSubstr("Connecting again in 5 seconds.")),
                            "reconnect waiting"));
}

TEST_F(Link, AWelcomeInTimeEndsTheWait)
{
    std::time_t now = kNow;
    ChatClock clock = FixedClock();
    clock.now = [&] { return now; };
    ChatSession timed(view, view, view, clock);
    timed.ConnectChat();
    timed.ChatConnected();
    now += 59;
    // Goes straight to this session, since Feed serves the fixture's own one. The welcome comes at
    // 59 seconds, just in time, and a tick an hour later must find no wait left to end.
    timed.ChatInput(":irc.test 001 me :Welcome\r\n");
    now += 3600;
    view.TakeCalls();
    timed.Tick();
    EXPECT_THAT(view.TakeCalls(), IsEmpty());
    EXPECT_TRUE(view.connected);
}

}  // namespace

TEST_F(Link, ANameLookupIsSaidAndItsFailureEndsAsAFailedConnect)
{
    struct Case {
        bool timedOut;
        const char* line;
    };
    // Both cases run on the same session, so the order counts: the first failure creates the
    // Notification page and the second finds it there.
    for (const Case& c : {Case{false, "status Alert |Could not look up irc.example."},
                          Case{true, "status Alert |No answer looking up irc.example within 15 s."}}) {
        SCOPED_TRACE(c.line);
        session.ConnectChat();
        session.ChatLookingUp("irc.example");
        view.TakeCalls();
        session.ChatLookupFailed("irc.example", c.timedOut);
        // The reason goes to the status window only, and the list ends with closing the link: a
        // failed lookup sets up no reconnect.
        std::vector<std::string> expected = {c.line, "status Alert |Disconnected from server.",
                                             "page Notification Alert |Disconnected from server.", "link state off",
                                             "close link"};
        // The first disconnect makes the page the line goes to.
        if (!c.timedOut)
            expected.insert(expected.begin() + 2, "create page Notification");
        EXPECT_THAT(view.TakeCalls(), ElementsAreArray(expected));
    }
    session.ChatLookingUp("irc.example");
    // The Notification page is open by now, yet the lookup line is shown in the status window
    // alone.
    EXPECT_THAT(view.TakeCalls(), ElementsAre("status Alert |Looking up irc.example\u2026"));
}

// A link that drops comes back by itself after growing waits, and the
// channels still open are joined again after the welcome.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <ctime>
#include <string>
#include <vector>

#include "chat/ChatLines.h"
#include "chat/ChatSession.h"
#include "chat/KeptChannels.h"
#include "chat/Mentions.h"
#include "unit/chat/FixedChatClock.h"
#include "unit/chat/RecordingView.h"

namespace {

using testing::Contains;
using testing::ElementsAre;
using testing::IsEmpty;
using testing::Not;

// Runs a ChatSession against a view that records each call as text, with a clock that moves only
// when a test moves it, so waits of minutes take no real time. The tests play the link and the
// server: they report the link up or lost, feed raw lines, let seconds tick by, and compare the
// recorded calls. Taking the calls also empties the record, so each check sees only what came
// after the last take. The later tests need no session: they check how JOIN lines are packed, how
// kept channels are stored, and when a text names a nick.
class Reconnect : public testing::Test {
protected:
    // Members are built in this order: the session comes last because it is given the view and a
    // clock that reads this value, and it is destroyed first.
    std::time_t now = kNow;
    RecordingView view{kStamp};
    ChatSession session{view, view, view, MovingClock()};

    void TearDown() override { EXPECT_THAT(view.violations, IsEmpty()); }

    ChatClock MovingClock()
    {
        ChatClock clock = FixedClock();
        // Reads the member at every call, so a test that raises it moves time for a session
        // already built.
        clock.now = [this] { return now; };
        // Every line keeps the fixed stamp, so that expected lines stay texts.
        clock.localTime = [](std::time_t) { return UtcTime(kNow); };
        return clock;
    }

    // Does not call ConnectChat and leaves its calls in the record; callers that check exact lists
    // take them before or after.
    void Welcome()
    {
        view.connected = true;
        session.ChatConnected();
        session.ChatInput(":irc.test 001 me :Welcome\r\n");
    }

    // Ticks once a second for the given seconds; the calls they made.
    std::vector<std::string> Wait(int seconds)
    {
        // Drops what came before, so the result holds only the calls made by the ticks.
        view.TakeCalls();
        for (int i = 0; i < seconds; ++i) {
            // Time moves before the tick, so a wait of 5 seconds ends on the fifth round, not the
            // sixth.
            ++now;
            session.Tick();
        }
        return view.TakeCalls();
    }

    static std::vector<std::string> Writes(const std::vector<std::string>& calls)
    {
        std::vector<std::string> writes;
        for (const std::string& call : calls)
            if (call.rfind("write ", 0) == 0)
                writes.push_back(call);
        return writes;
    }
};

TEST_F(Reconnect, ADroppedLinkComesBackAndRejoinsTheOpenPagesInOneLine)
{
    Welcome();
    // #c is joined and left again, so it must be missing from the JOIN line after the reconnect.
    session.ChatInput(":me!u@h JOIN :#a\r\n:me!u@h JOIN #b\r\n:me!u@h JOIN #c\r\n:me!u@h PART #c\r\n");
    ASSERT_EQ(session.JoinedChannels().size(), 2u);
    view.TakeCalls();

    session.ChatLost();
    // The exact list fixes the order: the channels are emptied before the alerts, and the link is
    // closed before the wait is announced.
    EXPECT_THAT(view.TakeCalls(),
                ElementsAre("users #a cleared", "page #a not joined", "users #b cleared", "page #b not joined",
                            "status Alert |Disconnected from server.", "page #b Alert |Disconnected from server.",
                            "link state off", "close link", "status Alert |Connecting again in 5 seconds.",
                            "page #b Alert |Connecting again in 5 seconds.", "reconnect waiting"));
    EXPECT_TRUE(session.ReconnectWaiting());

    EXPECT_THAT(Wait(4), IsEmpty());
    // The fifth second ends the wait. This tick already asks for the connection, so the test goes
    // on with Welcome alone.
    EXPECT_THAT(Wait(1), ElementsAre("reconnect not waiting", "link state on", "connect"));

    view.TakeCalls();
    Welcome();
    const std::vector<std::string> calls = view.TakeCalls();
    EXPECT_THAT(Writes(calls), ElementsAre("write \"NICK me\\r\\nUSER me 0 * :Quenlo Server Browser\\r\\n\"",
                                           "write \"JOIN #a,#b\\r\\n\""));
    session.ChatInput(":me!u@h JOIN :#a\r\n");
    EXPECT_THAT(view.TakeCalls(), ElementsAre("page #a joined", "page #a Event |Rejoined channel #a."));
    // Still two pages: the rejoin took up the existing page of #a instead of opening another.
    EXPECT_EQ(view.AlivePages(), 2u);
}

TEST_F(Reconnect, EachFailedAttemptWaitsLongerAndAWelcomeStartsOver)
{
    // No welcome arrives during the loop, so each loss counts as one more failed attempt.
    session.ConnectChat();
    std::vector<std::string> said;
    for (int attempt = 0; attempt < 6; ++attempt) {
        view.connected = false;
        session.ChatLost();
        for (const std::string& call : view.TakeCalls())
            if (call.rfind("status Alert |Connecting again", 0) == 0)
                said.push_back(call.substr(call.find('|') + 1));
        // Nothing is tried before the wait is over.
        const std::time_t wait = ReconnectBackoff::WaitBefore(static_cast<unsigned>(attempt));
        // With a wait of 5 this ticks 4 seconds without a connect, and the next line ticks the
        // fifth. The length comes from ReconnectBackoff itself; the texts compared below pin the
        // actual seconds.
        EXPECT_THAT(Wait(static_cast<int>(wait) - 1), Not(Contains("connect")));
        EXPECT_THAT(Wait(1), Contains("connect"));
    }
    EXPECT_THAT(said, ElementsAre("Connecting again in 5 seconds.", "Connecting again in 15 seconds.",
                                  "Connecting again in 30 seconds.", "Connecting again in 60 seconds.",
                                  "Connecting again in 120 seconds.", "Connecting again in 120 seconds."));

    Welcome();
    view.connected = false;
    // The last wait was 120 seconds; after the welcome the next one is 5 again.
    session.ChatLost();
    EXPECT_THAT(view.TakeCalls(), Contains("status Alert |Connecting again in 5 seconds."));
}

TEST_F(Reconnect, DisconnectStopsTheWaitAndConnectTriesAtOnce)
{
    Welcome();
    session.ChatLost();
    view.TakeCalls();
    session.DisconnectChat();
    // No "close link" here, because the loss had closed it already.
    EXPECT_THAT(view.TakeCalls(), ElementsAre("reconnect not waiting", "link state off"));
    EXPECT_FALSE(session.ReconnectWaiting());
    // Five times the longest wait, 120 seconds, so a timer left running would show up.
    EXPECT_THAT(Wait(600), IsEmpty());

    // A Disconnect of an open link starts no wait.
    Welcome();
    session.DisconnectChat();
    EXPECT_FALSE(session.ReconnectWaiting());
    EXPECT_THAT(Wait(600), IsEmpty());

    Welcome();
    session.ChatLost();
    view.TakeCalls();
    session.ConnectChat();
    EXPECT_THAT(view.TakeCalls(), ElementsAre("reconnect not waiting", "link state on", "connect"));
    EXPECT_THAT(Wait(600), Not(Contains("connect")));
}

TEST_F(Reconnect, TheServerEndingTheLinkOrNoWelcomeAlsoBringsItBack)
{
    Welcome();
    // ChatLost is not called: the ERROR line alone makes the session start the wait.
    session.ChatInput("ERROR :Closing link (restart)\r\n");
    EXPECT_THAT(view.TakeCalls(), Contains("status Alert |Connecting again in 5 seconds."));
    EXPECT_THAT(Wait(5), Contains("connect"));

    view.connected = true;
    session.ChatConnected();
    // The link is up but no 001 follows, so the session gives up within these 60 seconds. It says
    // 15, not 5, because no welcome has reset the count since the ERROR.
    EXPECT_THAT(Wait(60), Contains("status Alert |Connecting again in 15 seconds."));
}

TEST_F(Reconnect, ChannelsKeptFromTheLastRunAreJoinedWithTheOpenPagesOnce)
{
    session.JoinAfterWelcome({"#kept", "#A", "bad,name", "with space", ""});
    Welcome();
    session.ChatInput(":me!u@h JOIN :#a\r\n");
    view.TakeCalls();
    // Once only: a later welcome joins the open pages alone.
    session.ChatLost();
    Wait(5);
    Welcome();
    // Matches the whole line, so a #kept joined a second time would fail here.
    EXPECT_THAT(Writes(view.TakeCalls()), Contains("write \"JOIN #a\\r\\n\""));

    ChatSession fresh{view, view, view, MovingClock()};
    fresh.JoinAfterWelcome({"#kept", "#A", "bad,name", "with space", ""});
    view.connected = true;
    fresh.ChatConnected();
    // Drops the NICK and USER lines, leaving only what the welcome itself writes.
    view.TakeCalls();
    fresh.ChatInput(":irc.test 001 me :Welcome\r\n");
    EXPECT_THAT(Writes(view.TakeCalls()), ElementsAre("write \"JOIN #kept,#A\\r\\n\""));
}

TEST(JoinListLines, AsFewLinesAsFitFourHundredBytes)
{
    std::vector<std::string> names;
    for (int i = 0; i < 60; ++i)
        names.push_back("#channel" + std::to_string(100 + i));  // 11 bytes each
    const std::vector<std::string> lines = JoinListLines(names);
    std::string rejoined;
    for (const std::string& line : lines) {
        EXPECT_LE(line.size(), kMaxJoinLineLength);
        ASSERT_EQ(line.rfind("JOIN ", 0), 0u);
        ASSERT_EQ(line.substr(line.size() - 2), "\r\n");
        // Cuts "JOIN " (5 bytes) and the CR LF (2), hence size minus 7, and puts the names back
        // into one list.
        rejoined += (rejoined.empty() ? "" : ",") + line.substr(5, line.size() - 7);
    }
    // 60 names of 11 bytes and their commas need 719 bytes: two lines.
    EXPECT_EQ(lines.size(), 2u);
    std::string all;
    for (const std::string& n : names)
        all += (all.empty() ? "" : ",") + n;
    // Equal lists mean that no name was lost, doubled or moved at the break between lines.
    EXPECT_EQ(rejoined, all);
    // A name too long for the limit still gets a line of its own and does not hold back the next
    // one.
    EXPECT_THAT(JoinListLines({std::string(500, 'x'), "#b"}), ElementsAre("JOIN " + std::string(500, 'x') + "\r\n",
                                                                          "JOIN #b\r\n"));
    EXPECT_THAT(JoinListLines({}), IsEmpty());
}

}  // namespace

namespace {

TEST(KeptChannels, ReadsWhatItWritesAndSkipsWhatCouldNotBeJoined)
{
    const KeptChannels kept{false, {"#vandor", "#\xe9t\xe9", "&local"}};
    EXPECT_EQ(EncodeKeptChannels(kept), "rejoin=no\n#vandor\n#\xe9t\xe9\n&local\n");
    EXPECT_EQ(DecodeKeptChannels(EncodeKeptChannels(kept)), kept);

    struct Row {
        const char* name;
        std::string bytes;
        KeptChannels expected;
    };
    // Without a setting line rejoin is on, and a last line without a newline still counts. The
    // explicit length 20 keeps the NUL in the bad name from ending the string early.
    const std::vector<Row> rows{
        {"empty file", "", {true, {}}},
        {"no setting line", "#a\n#b", {true, {"#a", "#b"}}},
        {"CR LF lines", "rejoin=no\r\n#a\r\n", {false, {"#a"}}},
        {"bad lines", std::string("\n#a b\n#a,#b\n#\0x\n#ok\n", 20) + std::string(300, '#') + "\n", {true, {"#ok"}}},
        {"last setting holds", "rejoin=no\n#a\nrejoin=yes\n", {true, {"#a"}}},
    };
    for (const Row& row : rows)
        EXPECT_EQ(DecodeKeptChannels(row.bytes), row.expected) << row.name;

    std::string many;
    for (int i = 0; i < 500; ++i)
        many += "#c" + std::to_string(i) + "\n";
    // Holds only while the limit is not above the 500 names fed.
    EXPECT_EQ(DecodeKeptChannels(many).channels.size(), kMaxKeptChannels);
}

}  // namespace

namespace {

TEST(NamesNick, TheNickAsAWordInTheServersCase)
{
    struct Row {
        const char* text;
        const char* nick;
        CaseMapping mapping;
        bool names;
    };
    // In "some me" the first hit lies inside a word, so the search has to go on to the second.
    // Under Rfc1459 the braces are the lower case of the square brackets, so {cat} matches [Cat];
    // under Ascii they differ.
    const std::vector<Row> rows{
        {"me", "me", CaseMapping::Rfc1459, true},
        {"hi ME!", "me", CaseMapping::Rfc1459, true},
        {"@me: look", "me", CaseMapping::Rfc1459, true},
        {"\x02me\x02", "me", CaseMapping::Rfc1459, true},
        {"meme", "me", CaseMapping::Rfc1459, false},
        {"me_ too", "me", CaseMapping::Rfc1459, false},
        {"some me", "me", CaseMapping::Rfc1459, true},
        {"hi {cat}", "[Cat]", CaseMapping::Rfc1459, true},
        {"hi {cat}", "[Cat]", CaseMapping::Ascii, false},
        {"", "me", CaseMapping::Rfc1459, false},
        {"anything", "", CaseMapping::Rfc1459, false},
    };
    for (const Row& row : rows)
        EXPECT_EQ(NamesNick(row.text, row.nick, row.mapping), row.names) << row.text << " / " << row.nick;
}

}  // namespace

// What a server can make the client hold: pages, private windows, users,
// waiting lines and reply sizes stay bounded, and the bound is said once.
#include <algorithm>
#include <string>

#include "unit/chat/SessionFixture.h"

namespace {

using testing::ElementsAre;

class Limits : public SessionFixture {
protected:
    size_t Count(const std::vector<std::string>& calls, const std::string& call)
    {
        return static_cast<size_t>(std::count(calls.begin(), calls.end(), call));
    }
};

// One reply with half a million params reaches the status window as one
// text: the view is never asked to extend a line piece by piece.
TEST_F(Limits, AHugeReplyIsOneAppend)
{
    Register();
    std::string line = ":irc.test 005 me";
    for (int i = 0; i < 500000; ++i)
        line += " p";
    const auto calls = FeedAndTake(line + " :end\r\n");
    ASSERT_EQ(calls.size(), 1u);
    EXPECT_EQ(calls[0].size(), std::string("status Message |").size() + 500000 * 2 + 4);
}

TEST_F(Limits, ForcedJoinsStopAtTheBoundOnPages)
{
    Register();
    std::string joins;
    for (size_t i = 0; i < ChatSession::kMaxChannelPages + 50; ++i)
        joins += ":me!u@h JOIN :#c" + std::to_string(i) + "\r\n";
    const auto calls = FeedAndTake(joins);
    EXPECT_EQ(session.JoinedChannels().size(), ChatSession::kMaxChannelPages);
    EXPECT_EQ(view.AlivePages(), ChatSession::kMaxChannelPages);
    const std::string last = "#c" + std::to_string(ChatSession::kMaxChannelPages + 49);
    EXPECT_EQ(calls.back(), "status Alert |Too many channel pages open: " + last + " was not opened.");
    // Messages for a refused channel go nowhere; a page that closes makes room.
    EXPECT_THAT(FeedAndTake(":bob!u@h PRIVMSG " + last + " :hi\r\n"), testing::IsEmpty());
    Feed(":me!u@h PART #c0\r\n");
    Feed(":me!u@h JOIN :" + last + "\r\n");
    EXPECT_EQ(session.JoinedChannels().back().name, last);
}

TEST_F(Limits, NewSendersPastTheBoundAreShownInTheStatusWindow)
{
    Register();
    std::string messages;
    for (size_t i = 0; i < ChatSession::kMaxPrivateWindows + 20; ++i)
        messages += ":u" + std::to_string(i) + "!u@h PRIVMSG me :hello\r\n";
    const auto calls = FeedAndTake(messages);
    EXPECT_EQ(session.PrivateWindows().size(), ChatSession::kMaxPrivateWindows);
    const std::string told = "status Alert |Too many private windows open: messages from further users are shown here.";
    EXPECT_EQ(Count(calls, told), 1u);
    const std::string over = "u" + std::to_string(ChatSession::kMaxPrivateWindows + 3);
    EXPECT_EQ(Count(calls, "status Message |<" + over + "> hello"), 1u);
    // A sender with a window still gets it.
    EXPECT_THAT(FeedAndTake(":u0!u@h PRIVMSG me :again\r\n"), ElementsAre("private u0 Message! |<u0> again"));
    // Once a window is closed, the next new sender gets one.
    view.UserClosesPrivate(PrivateOf("u0"));
    session.PrivateWindowClosed(PrivateOf("u0"));
    EXPECT_THAT(FeedAndTake(":new!u@h PRIVMSG me :hi\r\n"),
                ElementsAre("create private new minimised", "private new Message! |<new> hi"));
}

TEST_F(Limits, AHundredThousandNamesAreListedOnce)
{
    BuildWorld();
    std::string names;
    for (int i = 0; i < 100000; ++i)
        names += (i % 3 ? "n" : "@n") + std::to_string(i) + " ";
    const std::string reply = ":irc.test 353 me = #b :" + names + "\r\n";
    Feed(reply);
    const ChannelEntry& b = session.JoinedChannels()[1];
    ASSERT_EQ(b.users.size(), 100002u);  // me, plain and the new ones
    EXPECT_EQ(b.users[2].prefix + b.users[2].nick, "@n0");
    Feed(reply);
    EXPECT_EQ(session.JoinedChannels()[1].users.size(), 100002u);
    // Lines about single users find them in the big list.
    Feed(":n99999!u@h PART #b\r\n:n5!u@h NICK :renamed\r\n:irc.test MODE #b +v renamed\r\n");
    const auto users = Users("#b");
    EXPECT_EQ(users.size(), 100001u);
    EXPECT_EQ(users[7], "+renamed");
}

// A server that keeps writing after ERROR: the lines held behind each ERROR
// stay bounded, and dropping them is said once.
TEST_F(Limits, AnErrorFloodEndsTheLinkAtOnce)
{
    Register();
    const std::string error = "ERROR :Closing link (flood)\r\n";
    std::string read;
    while (read.size() < 64 * 1024)
        read += error;
    size_t closed = 0;
    for (const std::string& call : FeedAndTake(read))
        closed += call == "close link" ? 1 : 0;
    EXPECT_EQ(closed, 1u);
    EXPECT_FALSE(view.connected);
    EXPECT_EQ(session.Buffer().CompleteLines(), 0u);
}

}  // namespace


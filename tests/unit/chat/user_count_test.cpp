// The count above a channel's user list follows every line that changes
// who is in the channel or who holds operator rank.
#include <gtest/gtest.h>

#include <string>

#include "chat/UserCount.h"
#include "unit/chat/SessionFixture.h"

namespace {

// Starts from a channel of four users with one operator, feeds the lines of one row and compares
// the text made from the session's own user list. Each row starts from a fresh session, so its
// expected count is the starting state plus its own lines: "+oo voice plain" turns 1 op into 3.
struct CountCase {
    const char* name;
    const char* lines;  // fed after #a holds @op, +voice, plain and me
    const char* expected;
};

const CountCase kCases[] = {
    {"Names", "", "4 users, 1 op"},
    {"Join", ":ann!u@h JOIN #a\r\n", "5 users, 1 op"},
    {"Part", ":plain!u@h PART #a\r\n", "3 users, 1 op"},
    {"PartOfAnotherChannel", ":plain!u@h PART #b\r\n", "4 users, 1 op"},
    {"QuitOfAnOp", ":op!u@h QUIT :bye\r\n", "3 users, 0 ops"},
    {"Kick", ":op!u@h KICK #a voice :out\r\n", "3 users, 1 op"},
    {"NickKeepsRank", ":op!u@h NICK boss\r\n", "4 users, 1 op"},
    {"ModeGivesOps", ":op!u@h MODE #a +oo voice plain\r\n", "4 users, 3 ops"},
    {"ModeTakesOps", ":op!u@h MODE #a -o op\r\n", "4 users, 0 ops"},
    {"VoiceIsNoOp", ":op!u@h MODE #a +v plain\r\n", "4 users, 1 op"},
    {"OpAndVoiceCountOnce", ":op!u@h MODE #a +v op\r\n", "4 users, 1 op"},
    {"AllLeaveButOne", ":op!u@h PART #a\r\n:voice!u@h PART #a\r\n:plain!u@h QUIT\r\n", "1 user, 0 ops"},
};

// SessionFixture is already a test class, so only the parameter interface is added.
class UserCountRows : public SessionFixture, public testing::WithParamInterface<CountCase> {};

TEST_P(UserCountRows, Row)
{
    BuildWorld();
    Feed(GetParam().lines);
    const auto& channels = session.JoinedChannels();
    // Stops the test here, since the next lines read the first channel.
    ASSERT_FALSE(channels.empty());
    EXPECT_EQ(channels[0].name, "#a");
    EXPECT_EQ(UserCountText(CountUsers(channels[0])), GetParam().expected);
}

// The row name becomes part of the test name, so it must be unique and hold only letters and
// digits.
INSTANTIATE_TEST_SUITE_P(Lines, UserCountRows, testing::ValuesIn(kCases),
                         [](const testing::TestParamInfo<CountCase>& info) { return std::string(info.param.name); });

TEST(UserCountText, CountsInWords)
{
    // Zero takes the plural; only exactly one is singular.
    EXPECT_EQ(UserCountText({0, 0}), "0 users, 0 ops");
    EXPECT_EQ(UserCountText({1, 1}), "1 user, 1 op");
    EXPECT_EQ(UserCountText({9, 3}), "9 users, 3 ops");
}

}  // namespace

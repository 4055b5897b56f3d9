#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "chat/ChatMessage.h"

namespace {

using namespace std::string_literals;

struct SplitCase {
    std::string line;
    bool prefixed;
    std::string prefix;
    std::string command;
    std::vector<std::string> params;
    std::string trailing;
};

const SplitCase kSplitCases[] = {
    {":bob!u@h PRIVMSG #a :hello there", true, "bob!u@h", "PRIVMSG", {"#a", "hello there"}, "hello there"},
    // The first " :" decides: later ones stay in the trailing text.
    {":bob!u@h PRIVMSG #a :see :this and :that", true, "bob!u@h", "PRIVMSG", {"#a", "see :this and :that"},
     "see :this and :that"},
    // JOIN with the channel after " :" has one param; without it, two.
    {":bob!u@h JOIN :#a", true, "bob!u@h", "JOIN", {"#a"}, "#a"},
    {":bob!u@h JOIN #a", true, "bob!u@h", "JOIN", {"#a", ""}, ""},
    // Runs of spaces separate like one; no empty words.
    {":irc.test   MODE   #a  +o    op  ", true, "irc.test", "MODE", {"#a", "+o", "op", ""}, ""},
    {":irc.test 333 me #a op 1700000000", true, "irc.test", "333", {"me", "#a", "op", "1700000000", ""}, ""},
    // A colon inside a word is not a trailing marker.
    {":irc.test 005 me a:b c :are supported", true, "irc.test", "005", {"me", "a:b", "c", "are supported"},
     "are supported"},
    {":irc.test 372 me :", true, "irc.test", "372", {"me", ""}, ""},
    // Degenerate prefixed lines have an empty command.
    {":", true, "", "", {""}, ""},
    {":irc.test", true, "irc.test", "", {""}, ""},
    {":irc.test ", true, "irc.test", "", {""}, ""},
    {":irc.test :only trailing", true, "irc.test", "", {"only trailing"}, "only trailing"},
    {": PRIVMSG x", true, "", "PRIVMSG", {"x", ""}, ""},
    // Unprefixed: the command is what stands before the first space.
    {"PING :irc.test", false, "", "PING", {"irc.test"}, "irc.test"},
    {"PING", false, "", "PING", {""}, ""},
    {"PING token", false, "", "PING", {"token", ""}, ""},
    {"ERROR :Closing link: (me@host) [Quit]", false, "", "ERROR", {"Closing link: (me@host) [Quit]"},
     "Closing link: (me@host) [Quit]"},
    {"NOTICE AUTH :*** Looking up your hostname", false, "", "NOTICE", {"AUTH", "*** Looking up your hostname"},
     "*** Looking up your hostname"},
    {"", false, "", "", {""}, ""},
    {" PING :x", false, "", "", {"PING", "x"}, "x"},
    // Bytes pass unchanged, NUL and 8-bit ones included.
    {":a!b@c PRIVMSG #a :x\0y\xE9\n"s, true, "a!b@c", "PRIVMSG", {"#a", "x\0y\xE9\n"s}, "x\0y\xE9\n"s},
};

TEST(SplitChatLine, FollowsTheWireRules)
{
    for (const SplitCase& c : kSplitCases) {
        SCOPED_TRACE("line: " + c.line);
        const ReceivedLine r = SplitChatLine(c.line);
        EXPECT_EQ(r.prefixed, c.prefixed);
        EXPECT_EQ(r.message.prefix, c.prefix);
        EXPECT_EQ(r.message.command, c.command);
        EXPECT_EQ(r.message.params, c.params);
        EXPECT_EQ(r.message.trailing, c.trailing);
    }
}

TEST(ChatMessage, MissingParamsReadAsEmpty)
{
    const ChatMessage m = SplitChatLine(":irc.test 333 me").message;
    EXPECT_EQ(m.Param(0), "me");
    EXPECT_EQ(m.Param(1), "");
    EXPECT_EQ(m.Param(99), "");
}

}  // namespace

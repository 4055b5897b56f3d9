/*
 * Checks the functions that turn chat input into bytes for the server, and those that read and
 * print server times. Exact strings pin each command's form, while long texts are cut into parts,
 * measured against the length bound and joined again to show that nothing was lost or added. The
 * time tests pass in a clock, so their results don't depend on when or where they run. The last
 * test covers line breaks inside values.
 */
#include <gtest/gtest.h>

#include <limits>
#include <string>
#include <vector>

#include "base/TextBytes.h"
#include "chat/ChatLines.h"
#include "chat/ChatTime.h"
#include "unit/chat/SessionFixture.h"

namespace {

TEST(ChatLines, WireTable)
{
    EXPECT_EQ(RegistrationLines("ann"), "NICK ann\r\nUSER ann 0 * :Quenlo Server Browser\r\n");
    EXPECT_EQ(PongLine("irc.test"), "PONG :irc.test\r\n");
    EXPECT_EQ(PongLine(""), "PONG :\r\n");
    EXPECT_EQ(JoinLine("#a"), "JOIN #a\r\n");
    EXPECT_EQ(JoinLine(""), "JOIN \r\n");
    EXPECT_EQ(PartLine("#a"), "PART #a\r\n");
    EXPECT_EQ(ListLine(), "LIST\r\n");
    EXPECT_EQ(NickLine("bob"), "NICK bob\r\n");
    EXPECT_EQ(RawLine("MODE #a +o x"), "MODE #a +o x\r\n");
    EXPECT_EQ(PrivmsgLines("#a", "hi :there"), std::vector<std::string>{"PRIVMSG #a :hi :there\r\n"});
    EXPECT_EQ(PrivmsgLines("#a", ""), std::vector<std::string>{"PRIVMSG #a :\r\n"});
    // The literal is split after \x01 because a hex escape takes in every hex digit that follows,
    // and the A and C of ACTION are hex digits.
    EXPECT_EQ(ActionLines("ann", "waves"), std::vector<std::string>{"PRIVMSG ann :\x01" "ACTION waves\x01\r\n"});
    EXPECT_EQ(ActionLines("ann", ""), std::vector<std::string>{"PRIVMSG ann :\x01" "ACTION \x01\r\n"});
}

// The text parts of message lines, checked for the length bound.
std::string Texts(const std::vector<std::string>& lines, const std::string& head, const std::string& tail)
{
    // Joining what is left between head and tail lets the caller compare it with the input, so a
    // byte lost, doubled or moved at a cut shows up.
    std::string joined;
    for (const std::string& line : lines) {
        // The bound leaves out the closing CR LF, hence the 2 extra bytes.
        EXPECT_LE(line.size(), kMaxMessageLineLength + 2) << line;
        EXPECT_EQ(line.compare(0, head.size(), head), 0) << line;
        EXPECT_EQ(line.substr(line.size() - tail.size()), tail) << line;
        joined += line.substr(head.size(), line.size() - head.size() - tail.size());
    }
    return joined;
}

TEST(ChatLines, LongMessagesAreSentInSeveralLines)
{
    // Ten words of 6 bytes, ninety of 7 and twenty of 8, spaces included, make 850 bytes, which
    // takes three lines.
    std::string text;
    for (int i = 0; i < 120; ++i)
        text += "word" + std::to_string(i) + " ";
    const std::vector<std::string> lines = PrivmsgLines("#vandor", text);
    EXPECT_EQ(lines.size(), 3u);
    EXPECT_EQ(Texts(lines, "PRIVMSG #vandor :", "\r\n"), text);

    const std::vector<std::string> actions = ActionLines("#vandor", text);
    EXPECT_EQ(Texts(actions, "PRIVMSG #vandor :\x01" "ACTION ", "\x01\r\n"), text);
}

TEST(ChatLines, UTF8CharactersAreNotCut)
{
    // 600 bytes without a space, so the cut has to fall inside the word. A cut between \xC3 and
    // \xA9 would leave two lines that are not valid UTF-8.
    std::string text;
    for (int i = 0; i < 300; ++i)
        text += "\xC3\xA9";  // é, two bytes each
    const std::vector<std::string> lines = PrivmsgLines("#a", text);
    ASSERT_GT(lines.size(), 1u);
    for (const std::string& line : lines)
        EXPECT_TRUE(IsValidUtf8(line)) << line;
    EXPECT_EQ(Texts(lines, "PRIVMSG #a :", "\r\n"), text);
}

TEST(ChatLines, OtherBytesAreCutAnywhere)
{
    // A run of \xE9 is not valid UTF-8, so there are no character borders to keep. The splitter
    // must still move forward and give all 1000 bytes back.
    const std::string text(1000, '\xE9');  // Windows-1252 é
    const std::vector<std::string> lines = PrivmsgLines("#a", text);
    EXPECT_EQ(lines.size(), 3u);
    EXPECT_EQ(Texts(lines, "PRIVMSG #a :", "\r\n"), text);
}

// Each part of a long text: within the limit, ending after a space when
// one fits, with the prefix in front; without the prefixes the parts give
// the text back.
TEST(ChatLines, LongTextsAreCutAfterTheLastSpaceThatFits)
{
    struct Case {
        const char* name;
        std::string text;
        std::string prefix;
        bool endsAtSpace;  // every part but the last ends with a space
    };
    std::string words, utf8Word;
    for (int i = 0; i < 200; ++i)
        words += (i % 7 ? "ab " : "abcdefghijklm ");
    for (int i = 0; i < 300; ++i)
        utf8Word += "\xE2\x82\xAC";  // one long word of euro signs
    // The flag is off for the last two texts because no space stands near their cuts; for them
    // only the bound, the prefix and the joined text count.
    const Case cases[] = {
        {"words", words, "", true},
        {"words with own style", words, "\x03" "4,1\x02", true},
        {"one long UTF-8 word", utf8Word, "\x02", false},
        {"a space only at the start", " " + std::string(900, 'x'), "", false},
    };
    for (const Case& c : cases) {
        const std::vector<std::string> parts = PrivmsgTexts("#vandor", c.text, c.prefix);
        ASSERT_GT(parts.size(), 1u) << c.name;
        std::string joined;
        for (size_t i = 0; i < parts.size(); ++i) {
            const std::string line = PrivmsgLine("#vandor", parts[i]);
            EXPECT_LE(line.size(), kMaxMessageLineLength + 2) << c.name;
            // Has to hold before the prefix is cut off below, so a failure stops the test here.
            ASSERT_EQ(parts[i].compare(0, c.prefix.size(), c.prefix), 0) << c.name << " part " << i;
            // Reads as an implication: if the whole text is valid UTF-8, each part must be too.
            EXPECT_TRUE(!IsValidUtf8(c.text) || IsValidUtf8(parts[i])) << c.name;
            if (c.endsAtSpace && i + 1 < parts.size()) {
                EXPECT_EQ(parts[i].back(), ' ') << c.name << " part " << i;
                // Cut at the last space: the next word would not have fitted.
                const std::string next = parts[i + 1].substr(c.prefix.size());
                // The next word with its space. The text made of words ends with a space, so the
                // search finds one in each later part.
                const std::string nextWord = next.substr(0, next.find(' ') + 1);
                EXPECT_GT(PrivmsgLine("#vandor", parts[i] + nextWord).size(), kMaxMessageLineLength + 2)
                    << c.name << " part " << i;
            }
            joined += parts[i].substr(c.prefix.size());
        }
        EXPECT_EQ(joined, c.text) << c.name;
    }
    const std::vector<std::string> actions = ActionTexts("#vandor", words);
    ASSERT_GT(actions.size(), 1u);
    // The last character is the space itself, so the closing \x01 is not part of what ActionTexts
    // returns.
    EXPECT_EQ(actions.front().back(), ' ');
}

TEST(ChatTime, ReadsTheLeadingDigits)
{
    EXPECT_EQ(ReadTimeParam("1700000000"), 1700000000);
    EXPECT_EQ(ReadTimeParam("1700000000xyz"), 1700000000);
    EXPECT_EQ(ReadTimeParam("abc"), 0);
    // An empty param gives -1 while one without leading digits gives 0; too many digits stop at
    // the largest time instead of wrapping round.
    EXPECT_EQ(ReadTimeParam(""), -1);
    EXPECT_EQ(ReadTimeParam("99999999999999999999999999"), std::numeric_limits<std::time_t>::max());
}

TEST(ChatTime, FormatsInTheClocksTimeZone)
{
    const ChatClock clock = FixedClock();
    EXPECT_EQ(ChatTimestampText(clock), "[22:13:20] ");
    EXPECT_EQ(FormatTimeParam(clock, "1700000000", "%d-%m-%Y %H:%M:%S"), "14-11-2023 22:13:20");
    // The -1 read from an empty param is one second before the epoch, which in this clock's zone
    // is the last second of 1969.
    EXPECT_EQ(FormatTimeParam(clock, "", "%d-%m-%Y %H:%M:%S"), "31-12-1969 23:59:59");
    // Beyond any calendar: the text itself.
    EXPECT_EQ(FormatTimeParam(clock, "99999999999999999999", "%Y"), "99999999999999999999");
}

TEST(ChatTime, SystemClockGivesTheBracketedForm)
{
    // The real time is unknown here, so only the shape is checked: 11 characters, with the colons
    // at 3 and 6 and the closing bracket at 9.
    const std::string stamp = ChatTimestampText(ChatClock::System());
    ASSERT_EQ(stamp.size(), 11u);
    EXPECT_EQ(stamp.front(), '[');
    EXPECT_EQ(stamp.substr(9), "] ");
    EXPECT_EQ(stamp[3], ':');
    EXPECT_EQ(stamp[6], ':');
}

}  // namespace

TEST(ChatLines, LineBreaksInsideValuesNeverStartAnotherCommand)
{
    // A channel name from a LIST reply, a PING token or a pasted text may
    // hold CR or LF; a server would take what follows as a command.
    EXPECT_EQ(JoinLine("#a\nQUIT :x"), "JOIN #a QUIT :x\r\n");
    // CR and LF become one space each, so a CR LF pair leaves two. Only the line end added by the
    // function itself remains.
    EXPECT_EQ(PartLine("#a\r\nQUIT"), "PART #a  QUIT\r\n");
    EXPECT_EQ(PongLine("tok\nNICK evil"), "PONG :tok NICK evil\r\n");
    EXPECT_EQ(NickLine("ann\r"), "NICK ann \r\n");
    EXPECT_EQ(RawLine("JOIN #a\nPART #b"), "JOIN #a PART #b\r\n");
    EXPECT_EQ(RegistrationLines("a\nb"), "NICK a b\r\nUSER a b 0 * :Quenlo Server Browser\r\n");
    EXPECT_EQ(PrivmsgLines("#c", "one\ntwo"), (std::vector<std::string>{"PRIVMSG #c :one two\r\n"}));
    EXPECT_EQ(ActionLines("bob", "waves\r\nQUIT"),
              (std::vector<std::string>{"PRIVMSG bob :\x01" "ACTION waves  QUIT\x01\r\n"}));
}

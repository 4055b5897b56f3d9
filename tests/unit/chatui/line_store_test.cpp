/*
 * Appends styled text to a ChatLineStore and reads it back as lines and runs, a run being a
 * stretch of one style. The store starts with one empty line, and a CR LF opens the next one, so
 * text without a break continues the last line. The later tests fill the store with many or very
 * long lines to check what holds at block boundaries, at the length limit and in memory use.
 */
#include <gtest/gtest.h>

#include <string>

#include "chatui/ChatLineStore.h"

namespace {

// The two styles differ, so switching between them in neighbouring appends starts a new run.
const ChatRunStyle kBlack{{0, 0, 0}};
const ChatRunStyle kRedBold{{255, 0, 0}, {0, 0, 0}, kRunBold};

// Run offsets count from the start of their line, and end is one past the last byte.
std::string RunText(const ChatLineStore& s, size_t line, size_t run)
{
    const ChatRun r = s.Run(line, run);
    return std::string(s.LineText(line).substr(r.begin, r.end - r.begin));
}

TEST(ChatLineStore, LineBreakStandsBeforeALine)
{
    ChatLineStore s;
    ASSERT_EQ(s.LineCount(), 1u);
    s.Append("\r\n[12:00:00] <ann> ", kBlack);
    s.Append("hi", kRedBold);
    s.Append(" more", kRedBold);  // same style: one run
    s.Append("\r\n[12:00:01] second\r\nthird", kBlack);
    s.Append(" continued", kBlack);

    ASSERT_EQ(s.LineCount(), 4u);
    EXPECT_EQ(s.LineText(0), "");
    EXPECT_EQ(s.RunCount(0), 0u);
    EXPECT_EQ(s.LineText(1), "[12:00:00] <ann> hi more");
    ASSERT_EQ(s.RunCount(1), 2u);
    EXPECT_EQ(RunText(s, 1, 0), "[12:00:00] <ann> ");
    EXPECT_EQ(RunText(s, 1, 1), "hi more");
    EXPECT_EQ(s.Run(1, 1).style, kRedBold);
    EXPECT_EQ(s.Run(1, 0).style, kBlack);
    EXPECT_EQ(s.LineText(2), "[12:00:01] second");
    EXPECT_EQ(s.LineText(3), "third continued");
    EXPECT_EQ(s.RunCount(3), 1u);
}

TEST(ChatLineStore, ClearLeavesOneEmptyLine)
{
    ChatLineStore s;
    s.Append("\r\na\r\nb", kBlack);
    s.Clear();
    EXPECT_EQ(s.LineCount(), 1u);
    EXPECT_EQ(s.LineText(0), "");
    s.Append("c", kBlack);
    EXPECT_EQ(s.LineText(0), "c");
}

TEST(ChatLineStore, ClearGivesUpTheBlocks)
{
    ChatLineStore s;
    const size_t empty = s.MemoryBytes();
    for (int i = 0; i < 100000; ++i)
        s.Append("\r\n[12:34:56] <nick> a line of chat text", i % 2 ? kBlack : kRedBold);
    // Makes sure the store really grew, or the comparison after Clear would prove nothing.
    ASSERT_GT(s.MemoryBytes(), 4000000u);
    s.Clear();
    EXPECT_EQ(s.MemoryBytes(), empty);
}

TEST(ChatLineStore, LinesSurviveBlockChanges)
{
    ChatLineStore s;
    const std::string chunk(1000, 'x');
    // A line growing over a block boundary moves as a whole; earlier lines stay.
    for (int i = 0; i < 3000; ++i)
        s.Append("\r\n" + std::to_string(i) + chunk, kBlack);
    // All of these go onto the last line, which grows to about 41 KB while the 3000 lines before
    // it must keep their text.
    for (int i = 0; i < 40; ++i)
        s.Append(chunk, i % 2 ? kBlack : kRedBold);
    ASSERT_EQ(s.LineCount(), 3001u);
    EXPECT_EQ(s.LineText(1), "0" + chunk);
    EXPECT_EQ(s.LineText(2999), "2998" + chunk);
    // The last line began as "2999" and one chunk, then took 40 more: 4 + 41 * 1000 = 41004 bytes.
    EXPECT_EQ(s.LineText(3000).size(), 4 + chunk.size() * 41);
    // The first added chunk is red after black and the styles alternate from there, so each of the
    // 40 opens a run after the first.
    EXPECT_EQ(s.RunCount(3000), 41u);
}

TEST(ChatLineStore, OverlongLineIsCut)
{
    ChatLineStore s;
    s.Append("\r\n" + std::string(ChatLineStore::kMaxLineBytes + 10, 'a'), kBlack);
    // The line is already full, so this is dropped; the break in the next append starts a line
    // with room again.
    s.Append("more", kBlack);
    s.Append("\r\nnext", kBlack);
    EXPECT_EQ(s.LineText(1).size(), ChatLineStore::kMaxLineBytes);
    EXPECT_EQ(s.LineText(2), "next");
}

TEST(ChatLineStore, TypicalLineCostsLessThanAThirdOfAKilobyte)
{
    ChatLineStore s;
    const int lines = 200000;
    for (int i = 0; i < lines; ++i) {
        s.Append("\r\n[12:34:56] ", kBlack);
        s.Append("<somenick> ", ChatRunStyle{{0, 0, 174}});
        s.Append("hello there, ", kBlack);
        s.Append("coloured", kRedBold);
        s.Append(" words and some more text to make it typical", kBlack);
    }
    // Each line has 87 bytes of text in five runs, so the limit leaves about 210 bytes for runs,
    // line records and unused block space.
    EXPECT_LE(s.MemoryBytes() / lines, 300u);
}

}  // namespace

/*
 * Checks how ChatBuffer turns reads of any size into lines: a table of framings runs through one
 * test, and single tests cover the length limit, input added between takes, and Clear. Most of
 * them append first and then drain the buffer with TakeAll.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "chat/ChatBuffer.h"

namespace {

using namespace std::string_literals;

// The loop ends on an empty result, not on an empty line, so "\r\n\r\n" gives two empty strings.
std::vector<std::string> TakeAll(ChatBuffer& buffer)
{
    std::vector<std::string> lines;
    while (auto line = buffer.TakeLine())
        lines.push_back(*line);
    return lines;
}

// `lines` is what can be taken once all `reads` are in, and `partial` is what then still waits for
// its CR LF.
struct FramingCase {
    const char* name;
    std::vector<std::string> reads;
    std::vector<std::string> lines;
    std::string partial;
};

const FramingCase kFramingCases[] = {
    {"one line", {"PING :x\r\n"}, {"PING :x"}, ""},
    {"two lines in one read keep their order", {"a\r\nb\r\n"}, {"a", "b"}, ""},
    {"a line over two reads", {"PRIVMSG #a :hel", "lo\r\n"}, {"PRIVMSG #a :hello"}, ""},
    {"CR and LF in different reads", {"abc\r", "\ndef"}, {"abc"}, "def"},
    {"a lone LF stays in the line", {"one\ntwo\r\n"}, {"one\ntwo"}, ""},
    {"a lone CR stays in the line", {"one\rtwo\r\n"}, {"one\rtwo"}, ""},
    {"CR CR LF ends after the second CR", {"x\r\r\n"}, {"x\r"}, ""},
    {"LF CR is no line end", {"x\n\ry"}, {}, "x\n\ry"},
    {"empty lines are lines", {"\r\n\r\n"}, {"", ""}, ""},
    {"byte by byte", {"a", "\r", "\n", "b", "\r", "\n"}, {"a", "b"}, ""},
    {"a partial line waits", {"partial"}, {}, "partial"},
    {"NUL bytes are kept", {"a\0b\r\n"s}, {"a\0b"s}, ""},
};

TEST(ChatBuffer, CutsLinesOnlyAtCrLf)
{
    for (const FramingCase& c : kFramingCases) {
        SCOPED_TRACE(c.name);
        ChatBuffer buffer;
        // All reads go in before the first take, so complete lines also have to queue up in order.
        for (const std::string& read : c.reads)
            buffer.Append(read);
        EXPECT_EQ(TakeAll(buffer), c.lines);
        EXPECT_EQ(buffer.Partial(), c.partial);
    }
}

TEST(ChatBuffer, LinesTakenOutLeaveTheRestInOrder)
{
    ChatBuffer buffer;
    buffer.Append("1\r\n2\r\n");
    EXPECT_EQ(buffer.TakeLine(), "1");
    buffer.Append("3\r\n");  // more input while a line is being handled
    // "2" was already waiting when "3" arrived, so it comes first.
    EXPECT_EQ(TakeAll(buffer), (std::vector<std::string>{"2", "3"}));
    EXPECT_FALSE(buffer.TakeLine());
}

TEST(ChatBuffer, KeepsALineOfExactlyTheLimit)
{
    ChatBuffer buffer;
    const std::string line(ChatBuffer::kMaxLineLength, 'x');
    buffer.Append(line);
    buffer.Append("\r");  // the CR might be half of CR LF: not over the limit yet
    EXPECT_FALSE(buffer.DroppingOverlongLine());
    buffer.Append("\n");
    EXPECT_EQ(buffer.TakeLine(), line);
}

TEST(ChatBuffer, DropsALongerPartialLineWholeAndGoesOn)
{
    ChatBuffer buffer;
    buffer.Append("before\r\n");
    const std::string chunk(64 * 1024, 'y');
    for (int i = 0; i < 40; ++i) {  // 2.5 MiB without a line end
        buffer.Append(chunk);
        // Checked after each chunk, so the held text must stay bounded throughout and not just at
        // the end. The one extra byte leaves room for a CR that may begin a line end.
        ASSERT_LE(buffer.Partial().size(), ChatBuffer::kMaxLineLength + 1);
    }
    EXPECT_TRUE(buffer.DroppingOverlongLine());
    // The rest of the overlong line, its CR LF split over two reads, then a
    // normal line: only the normal one comes out after the earlier one.
    buffer.Append("tail of the long line\r");
    buffer.Append("\nafter\r\n");
    EXPECT_EQ(TakeAll(buffer), (std::vector<std::string>{"before", "after"}));
    EXPECT_FALSE(buffer.DroppingOverlongLine());
}

TEST(ChatBuffer, DropsAnOverlongLineArrivingInOneRead)
{
    ChatBuffer buffer;
    // One byte over the limit is enough to lose the line, even though its end is in the same read.
    buffer.Append(std::string(ChatBuffer::kMaxLineLength + 1, 'z') + "\r\nnext\r\n");
    EXPECT_EQ(TakeAll(buffer), (std::vector<std::string>{"next"}));
}

TEST(ChatBuffer, ClearForgetsEverything)
{
    ChatBuffer buffer;
    buffer.Append("a\r\npart");
    // Drops both the finished "a" and the unfinished "part", so the next read starts a fresh line:
    // "ial", not "partial".
    buffer.Clear();
    buffer.Append("ial\r\n");
    EXPECT_EQ(TakeAll(buffer), (std::vector<std::string>{"ial"}));
}

}  // namespace

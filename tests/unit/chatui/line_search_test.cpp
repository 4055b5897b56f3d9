/*
 * Checks the search for a piece of text through the lines of a chat store, older or newer,
 * ignoring ASCII case. Each search starts from the previous match, or from nothing, and wraps
 * round at either end. Feeding a result back in as the next start is how a caller steps through
 * all matches, which the last test does by hand.
 */
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "chatui/LineSearch.h"

namespace {

ChatLineStore StoreOf(const std::vector<std::string>& lines)
{
    ChatLineStore s;  // line 0 is the store's own empty first line
    for (const std::string& l : lines) {
        s.Append("\r\n" + l, ChatRunStyle{{0, 0, 0}});
    }
    return s;
}

struct Case {
    const char* name;
    std::string needle;
    // The match to go on from; without one the search begins at the newest or oldest line,
    // depending on the direction.
    std::optional<LineMatch> from;
    SearchDirection dir;
    std::optional<LineMatch> want;
};

TEST(LineSearch, Table)
{
    // 1: "<ann> Hello there"  2: "<bob> hello HELLO"  3: "nothing"  4: "caf\xc3\xa9 HeLLo"
    const ChatLineStore s =
        StoreOf({"<ann> Hello there", "<bob> hello HELLO", "nothing", "caf\xc3\xa9 HeLLo"});
    const auto O = SearchDirection::Older;
    const auto N = SearchDirection::Newer;
    const std::vector<Case> cases = {
        {"older from nothing starts at the newest line", "hello", std::nullopt, O,
         LineMatch{4, 6, 11}},
        {"newer from nothing starts at the oldest line", "hello", std::nullopt, N,
         LineMatch{1, 6, 11}},
        {"older inside one line goes left", "hello", LineMatch{2, 12, 17}, O, LineMatch{2, 6, 11}},
        {"older leaves the line", "hello", LineMatch{2, 6, 11}, O, LineMatch{1, 6, 11}},
        {"older wraps to the newest", "hello", LineMatch{1, 6, 11}, O, LineMatch{4, 6, 11}},
        {"newer inside one line goes right", "hello", LineMatch{2, 6, 11}, N,
         LineMatch{2, 12, 17}},
        {"newer skips lines without a match", "hello", LineMatch{2, 12, 17}, N,
         LineMatch{4, 6, 11}},
        {"newer wraps to the oldest", "hello", LineMatch{4, 6, 11}, N, LineMatch{1, 6, 11}},
        {"a lone match is found again", "nothing", LineMatch{3, 0, 7}, N, LineMatch{3, 0, 7}},
        {"a lone match is found again going older", "there", LineMatch{1, 12, 17}, O,
         LineMatch{1, 12, 17}},
        {"bytes beyond ASCII match as they are", "\xc3\xa9 h", std::nullopt, N,
         LineMatch{4, 3, 7}},
        {"bytes beyond ASCII are not folded", "\xc3\x89", std::nullopt, N, std::nullopt},
        {"no match", "absent", std::nullopt, O, std::nullopt},
        {"empty needle finds nothing", "", std::nullopt, N, std::nullopt},
        {"needle longer than every line", std::string(40, 'x'), std::nullopt, N, std::nullopt},
        {"a stale start past the end is ignored", "nothing", LineMatch{99, 0, 1}, O,
         LineMatch{3, 0, 7}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(FindInLines(s, c.needle, c.from, c.dir), c.want) << c.name;
    }
}

TEST(LineSearch, OverlappingMatchesStepByOne)
{
    const ChatLineStore s = StoreOf({"aaa"});
    const auto a = FindInLines(s, "AA", std::nullopt, SearchDirection::Newer);
    ASSERT_EQ(a, (LineMatch{1, 0, 2}));
    // The next search begins one byte after the start of the last match, not after its end, so 1
    // to 3 is found although it shares a byte with 0 to 2.
    const auto b = FindInLines(s, "AA", a, SearchDirection::Newer);
    ASSERT_EQ(b, (LineMatch{1, 1, 3}));
    EXPECT_EQ(FindInLines(s, "AA", b, SearchDirection::Newer), a);
    EXPECT_EQ(FindInLines(s, "AA", a, SearchDirection::Older), b);
}

}  // namespace

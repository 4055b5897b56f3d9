// Tab completion of nicknames: which word is completed, what is inserted,
// and how repeated Tabs cycle.
#include <gtest/gtest.h>

#include "chatui/NickCompletion.h"

// Lets a failed comparison show text and cursor. It stands outside the unnamed namespace because
// gtest finds it by argument lookup, in the namespace of CompletedLine.
void PrintTo(const CompletedLine& line, std::ostream* os)
{
    *os << "\"" << line.text << "\" cursor " << line.cursor;
}

namespace {

// Order and case both matter: "an" matches Ann, annika and an, in that order, whatever the case of
// the letters.
const std::vector<std::string> kNicks = {"Ann", "bob", "annika", "Zed", "an"};

struct Case {
    const char* name;
    std::string text;
    std::size_t cursor;
    std::optional<CompletedLine> want;
};

// Cursors count bytes, which is why the row with a two-byte letter starts at 5. At the line start
// ": " follows the nick, and a space already after the cursor is not doubled: "bo hi" becomes
// "bob: hi", with the cursor at 5, before "hi".
TEST(NickCompletion, FirstTab)
{
    const Case cases[] = {
        {"line start adds colon", "An", 2, CompletedLine{"Ann: ", 5}},
        {"any case of the typed part", "ZE", 2, CompletedLine{"Zed: ", 5}},
        {"mid line adds nothing", "hi bo", 5, CompletedLine{"hi bob", 6}},
        {"text after the cursor stays", "hi bo there", 5, CompletedLine{"hi bob there", 6}},
        {"word before cursor only", "bo hi", 2, CompletedLine{"bob: hi", 5}},
        {"no match", "hi xy", 5, std::nullopt},
        {"empty word", "hi ", 3, std::nullopt},
        {"empty line", "", 0, std::nullopt},
        {"cursor past the end is the end", "Ze", 99, CompletedLine{"Zed: ", 5}},
        {"bytes of UTF-8 stay whole", "\xc3\xa9 Ze", 5, CompletedLine{"\xc3\xa9 Zed", 6}},
    };
    for (const Case& c : cases) {
        // A new object for each row, so that no row counts as a repeated Tab of the one before.
        NickCompletion completion;
        EXPECT_EQ(completion.Complete(c.text, c.cursor, kNicks), c.want) << c.name;
    }
}

TEST(NickCompletion, RepeatedTabCyclesThroughMatchesInListOrder)
{
    NickCompletion completion;
    std::vector<std::string> seen;
    std::string text = "hey an";
    std::size_t cursor = text.size();
    for (int i = 0; i < 4; ++i) {
        // Handing back exactly the text and cursor of the last result is what marks this as a
        // repeated Tab. The search stays with the typed "an", not with the nick now in the line,
        // so the fourth Tab wraps round to Ann.
        auto line = completion.Complete(text, cursor, kNicks);
        ASSERT_TRUE(line);
        text = line->text;
        cursor = line->cursor;
        seen.push_back(text);
    }
    EXPECT_EQ(seen, (std::vector<std::string>{"hey Ann", "hey annika", "hey an", "hey Ann"}));
}

TEST(NickCompletion, CycleAtLineStartKeepsTheColonForm)
{
    NickCompletion completion;
    auto first = completion.Complete("ann", 3, kNicks);
    ASSERT_TRUE(first);
    auto second = completion.Complete(first->text, first->cursor, kNicks);
    ASSERT_TRUE(second);
    // The whole "Ann: " is replaced, suffix included. "ann" does not match the shorter nick "an",
    // so annika is next.
    EXPECT_EQ(*second, (CompletedLine{"annika: ", 8}));
}

TEST(NickCompletion, EditingStartsAFreshCompletion)
{
    NickCompletion completion;
    auto first = completion.Complete("an", 2, kNicks);
    ASSERT_TRUE(first);
    // The user typed on after the completion: the new word is completed.
    const std::string edited = first->text + "zed? bo";
    // The text is no longer the last result, so the cycle is dropped and "bo" is completed as a
    // word in mid line, without a colon.
    EXPECT_EQ(completion.Complete(edited, edited.size(), kNicks), (CompletedLine{"Ann: zed? bob", 13}));

    // After Reset the same text starts over instead of cycling.
    auto again = completion.Complete("an", 2, kNicks);
    ASSERT_TRUE(again);
    // Without this call the next Tab would go on to "annika: ".
    completion.Reset();
    EXPECT_EQ(completion.Complete(again->text, again->cursor, kNicks), std::nullopt)
        << "'Ann: ' ends in a space, so there is no word to complete";
}

TEST(NickCompletion, AUserWhoLeftDuringTheCycleRestartsAtTheFirstMatch)
{
    NickCompletion completion;
    auto first = completion.Complete("an", 2, kNicks);
    ASSERT_TRUE(first);
    // Ann, the nick now in the line, is gone, so there is no place to continue from. The typed
    // "an" is matched again from the top, and annika is its first match.
    const std::vector<std::string> without = {"bob", "annika", "an"};
    EXPECT_EQ(completion.Complete(first->text, first->cursor, without), (CompletedLine{"annika: ", 8}));
}

// Only one leading sign is removed: "@+x" gives "+x". An empty line gives an empty nick.
TEST(NickCompletion, NickOfUserLineDropsOneStatusPrefix)
{
    const std::pair<std::string, std::string> cases[] = {
        {"@op", "op"}, {"+voice", "voice"}, {"~o", "o"}, {"&a", "a"}, {"%h", "h"},
        {"plain", "plain"}, {"", ""}, {"@+x", "+x"},
    };
    for (const auto& [line, nick] : cases)
        EXPECT_EQ(NickOfUserLine(line), nick) << line;
}

}  // namespace

// Up and Down in an input line: recall of the typed lines.
#include <gtest/gtest.h>

#include "chatui/InputHistory.h"

namespace {

// Older takes the text now in the input line, and Newer steps back towards it. Only the text given
// to the first Older is kept as the draft; later calls pass the recalled line itself.
TEST(InputHistory, UpRecallsNewestFirstAndDownReturnsToTheDraft)
{
    InputHistory history;
    history.Add("one");
    history.Add("two");
    history.Add("three");

    EXPECT_EQ(history.Older("draft"), "three");
    EXPECT_EQ(history.Older("three"), "two");
    EXPECT_EQ(history.Older("two"), "one");
    EXPECT_EQ(history.Older("one"), std::nullopt) << "nothing older than the oldest";
    // The failed step past "one" left the position there, so one step forward gives "two".
    EXPECT_EQ(history.Newer(), "two");
    EXPECT_EQ(history.Newer(), "three");
    EXPECT_EQ(history.Newer(), "draft");
    // Handing back the draft ended the recall.
    EXPECT_EQ(history.Newer(), std::nullopt) << "no recall going on";
}

TEST(InputHistory, EmptyHistoryAndEmptyLines)
{
    InputHistory history;
    EXPECT_EQ(history.Older("x"), std::nullopt);
    EXPECT_EQ(history.Newer(), std::nullopt);
    history.Add("");
    EXPECT_EQ(history.Size(), 0u);
    // An empty line was not stored, so there is still nothing to recall.
    EXPECT_EQ(history.Older("x"), std::nullopt);
}

// Only a repeat of the line just before is dropped: a, a, b, a is kept as a, b, a.
TEST(InputHistory, RepeatsOfTheNewestLineAreKeptOnce)
{
    InputHistory history;
    history.Add("a");
    history.Add("a");
    history.Add("b");
    history.Add("a");
    EXPECT_EQ(history.Size(), 3u);
    EXPECT_EQ(history.Older(""), "a");
    EXPECT_EQ(history.Older(""), "b");
    EXPECT_EQ(history.Older(""), "a");
}

TEST(InputHistory, EnteringALineEndsTheRecall)
{
    InputHistory history;
    history.Add("old");
    ASSERT_EQ(history.Older("draft"), "old");
    history.Add("new");
    // Add dropped both the position and the saved draft, so the next Older starts from the newest
    // line.
    EXPECT_EQ(history.Newer(), std::nullopt);
    EXPECT_EQ(history.Older(""), "new");
}

TEST(InputHistory, KeepsTheNewestHundredLines)
{
    InputHistory history;
    const int typed = 250;
    for (int i = 0; i < typed; ++i)
        history.Add("line " + std::to_string(i));
    EXPECT_EQ(history.Size(), InputHistory::kDefaultCapacity);
    std::optional<std::string> oldest, line;
    while ((line = history.Older("")))
        oldest = line;
    EXPECT_EQ(oldest, "line " + std::to_string(typed - static_cast<int>(InputHistory::kDefaultCapacity)));
}

}  // namespace

#include <gtest/gtest.h>

#include "browser/QueryWatch.h"

using namespace std::chrono_literals;

TEST(QueryWatch, RunsFromTheLastStartAndOnlyTheFirstPauseAfterItCounts)
{
    const QueryWatch::Clock::time_point t0{};
    QueryWatch w(t0);
    EXPECT_EQ(w.Time(t0 + 1500us), 1);  // whole milliseconds, truncated

    w.Start(t0 + 10ms);
    EXPECT_EQ(w.Time(t0 + 10ms), 0);
    EXPECT_EQ(w.Time(t0 + 52ms), 42);

    w.Pause(t0 + 52ms);
    w.Pause(t0 + 90ms);  // a second reply to the same query
    EXPECT_TRUE(w.IsPaused());
    EXPECT_EQ(w.Time(t0 + 500ms), 42);

    w.Start(t0 + 600ms);  // clears the pause
    EXPECT_FALSE(w.IsPaused());
    EXPECT_EQ(w.Time(t0 + 607ms), 7);
    w.Pause(t0 + 605ms);
    EXPECT_EQ(w.Time(t0 + 900ms), 5);

    w.Start(t0 + 1s);
    w.Pause(t0 + 999ms);  // a time from before the start is no negative ping
    EXPECT_EQ(w.Time(), 0);
}

#include <gtest/gtest.h>

#include "browser/QueryPacer.h"

using namespace std::chrono_literals;

namespace {

std::string Names(const std::vector<QueryPacer::Entry>& v)
{
    std::string s;
    for (const auto& e : v)
        s += e.address + ":" + e.port + " ";
    return s;
}

}  // namespace

TEST(QueryPacer, AtMostAWindowIsOutstandingAndAnswersOrTimeoutsMakeRoom)
{
    const QueryPacer::Clock::time_point t0{};
    QueryPacer p(2, 1000ms);
    for (const char* a : {"a", "b", "c", "d", "e"})
        EXPECT_TRUE(p.Push(a, "1"));
    EXPECT_FALSE(p.Push("c", "1"));  // already waiting
    EXPECT_TRUE(p.Push("c", "01"));

    EXPECT_EQ(Names(p.TakeSendable(t0)), "a:1 b:1 ");
    EXPECT_EQ(Names(p.TakeSendable(t0 + 10ms)), "");
    EXPECT_EQ(p.NextExpiry(), t0 + 1000ms);

    p.Answered("b", "1");
    p.Answered("zz", "1");  // a reply nobody waits for frees nothing
    EXPECT_EQ(Names(p.TakeSendable(t0 + 20ms)), "c:1 ");
    EXPECT_EQ(p.Outstanding(), 2u);

    // "a" never answers: after the timeout its place goes to the next.
    EXPECT_EQ(Names(p.TakeSendable(t0 + 999ms)), "");
    EXPECT_EQ(Names(p.TakeSendable(t0 + 1000ms)), "d:1 ");
    EXPECT_EQ(p.NextExpiry(), t0 + 1020ms);  // "c" is the oldest now
    EXPECT_EQ(Names(p.TakeSendable(t0 + 1020ms)), "e:1 ");
    EXPECT_EQ(p.Waiting(), 1u);

    // Not sent after all: back to the front of the waiting ones.
    p.GiveBack({{"e", "1"}});
    EXPECT_EQ(p.Waiting(), 2u);
    EXPECT_EQ(Names(p.TakeSendable(t0 + 1020ms)), "e:1 ");

    p.Answered("d", "1");
    p.Answered("e", "1");
    EXPECT_EQ(Names(p.TakeSendable(t0 + 1030ms)), "c:01 ");
    EXPECT_EQ(p.NextExpiry(), std::nullopt);  // nothing waits

    p.Push("f", "1");
    p.Clear();
    EXPECT_EQ(p.Waiting(), 0u);
    EXPECT_EQ(p.Outstanding(), 0u);
}

TEST(QueryPacer, ASecondQueryToAnOutstandingServerRestartsItsTimeAndAZeroWindowHasNoLimit)
{
    const QueryPacer::Clock::time_point t0{};
    QueryPacer p(1, 100ms);
    p.Push("a", "1");
    EXPECT_EQ(Names(p.TakeSendable(t0)), "a:1 ");
    p.Push("a", "1");
    p.Push("b", "1");
    EXPECT_EQ(Names(p.TakeSendable(t0 + 100ms)), "a:1 ");  // timed out, asked again
    EXPECT_EQ(p.NextExpiry(), t0 + 200ms);
    EXPECT_EQ(Names(p.TakeSendable(t0 + 150ms)), "");

    p.SetWindow(0);
    for (int i = 0; i < 100; ++i)
        p.Push("s" + std::to_string(i), "1");
    EXPECT_EQ(p.TakeSendable(t0 + 150ms).size(), 101u);
    EXPECT_EQ(p.NextExpiry(), std::nullopt);
}

#include <gtest/gtest.h>

#include "browser/QueryPacer.h"

using namespace std::chrono_literals;

namespace {

// Servers by name, as numbers for the pacer.
const std::vector<std::string> kNames = {"a", "b", "c", "c'", "d", "e", "f", "zz"};

QueryPacer::Server S(const std::string& name)
{
    for (size_t i = 0; i < kNames.size(); ++i)
        if (kNames[i] == name)
            return 1000 + i;
    return std::hash<std::string>()(name);
}

std::string Names(const std::vector<QueryPacer::Server>& v)
{
    std::string s;
    for (QueryPacer::Server server : v)
        s += (server >= 1000 && server < 1000 + kNames.size() ? kNames[server - 1000] : std::to_string(server)) + " ";
    return s;
}

}  // namespace

TEST(QueryPacer, AtMostAWindowIsOutstandingAndAnswersOrTimeoutsMakeRoom)
{
    const QueryPacer::Clock::time_point t0{};
    QueryPacer p(2, 1000ms);
    for (const char* a : {"a", "b", "c", "d", "e"})
        EXPECT_TRUE(p.Push(S(a)));
    EXPECT_FALSE(p.Push(S("c")));  // already waiting
    EXPECT_TRUE(p.Push(S("c'")));  // another server

    EXPECT_EQ(Names(p.TakeSendable(t0)), "a b ");
    EXPECT_EQ(Names(p.TakeSendable(t0 + 10ms)), "");
    EXPECT_EQ(p.NextExpiry(), t0 + 1000ms);

    p.Answered(S("b"));
    p.Answered(S("zz"));  // a reply nobody waits for frees nothing
    EXPECT_EQ(Names(p.TakeSendable(t0 + 20ms)), "c ");
    EXPECT_EQ(p.Outstanding(), 2u);

    // "a" never answers: after the timeout its place goes to the next.
    EXPECT_EQ(Names(p.TakeSendable(t0 + 999ms)), "");
    EXPECT_EQ(Names(p.TakeSendable(t0 + 1000ms)), "d ");
    EXPECT_EQ(p.NextExpiry(), t0 + 1020ms);  // "c" is the oldest now
    EXPECT_EQ(Names(p.TakeSendable(t0 + 1020ms)), "e ");
    EXPECT_EQ(p.Waiting(), 1u);

    // Not sent after all: back to the front of the waiting ones.
    p.GiveBack({S("e")});
    EXPECT_EQ(p.Waiting(), 2u);
    EXPECT_EQ(Names(p.TakeSendable(t0 + 1020ms)), "e ");

    p.Answered(S("d"));
    p.Answered(S("e"));
    EXPECT_EQ(Names(p.TakeSendable(t0 + 1030ms)), "c' ");
    EXPECT_EQ(p.NextExpiry(), std::nullopt);  // nothing waits

    p.Push(S("f"));
    p.Clear();
    EXPECT_EQ(p.Waiting(), 0u);
    EXPECT_EQ(p.Outstanding(), 0u);
}

TEST(QueryPacer, ASecondQueryToAnOutstandingServerRestartsItsTimeAndAZeroWindowHasNoLimit)
{
    const QueryPacer::Clock::time_point t0{};
    QueryPacer p(1, 100ms);
    p.Push(S("a"));
    EXPECT_EQ(Names(p.TakeSendable(t0)), "a ");
    p.Push(S("a"));
    p.Push(S("b"));
    EXPECT_EQ(Names(p.TakeSendable(t0 + 100ms)), "a ");  // timed out, asked again
    EXPECT_EQ(p.NextExpiry(), t0 + 200ms);
    EXPECT_EQ(Names(p.TakeSendable(t0 + 150ms)), "");

    p.SetWindow(0);
    for (int i = 0; i < 100; ++i)
        p.Push(S("s" + std::to_string(i)));
    EXPECT_EQ(p.TakeSendable(t0 + 150ms).size(), 101u);
    EXPECT_EQ(p.NextExpiry(), std::nullopt);
}

/*
 * Runs SlotWait through scripted events at made-up times, so nothing really waits. Each script
 * starts a fresh wait, feeds it ticks, replies and endings in order, and compares the action
 * returned by each call with the one in the table. The reason and the waiting state are checked
 * once the script is through. A second test checks when the wait next wants a tick.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "browser/SlotWait.h"

namespace {

using Action = SlotWait::Action;
using Reason = SlotWait::Reason;
using namespace std::chrono_literals;

// One event of a wait, at a time after its start, and what it must lead to.
struct Step {
    enum Kind { Tick, Reply, Gone, Cancel, Joined } kind;
    std::chrono::seconds at;
    const char* players = "";
    const char* maximum = "";
    // A step that names no action therefore checks that the event leads to nothing.
    Action expected = Action::Nothing;
};

struct Script {
    const char* what;
    std::vector<Step> steps;
    Reason reason;  // why the wait ended
};

}  // namespace

TEST(SlotWait, StateTable)
{
    // Questions are 5 seconds apart, counted from the last one asked: after a late tick at 12 s
    // the next is due at 17 s, not 15 s. The deadline includes its own moment, so at 900 s a tick
    // ends the wait, and so does a reply that shows a free slot. Events after an end must return
    // Nothing and leave the first reason standing.
    const std::vector<Script> scripts = {
        {"full, full, free: one launch",
         {{Step::Tick, 4s},
          {Step::Tick, 5s, "", "", Action::Ask},
          {Step::Reply, 5s, "8", "8"},
          {Step::Tick, 9s},
          {Step::Tick, 10s, "", "", Action::Ask},
          {Step::Reply, 10s, "9", "8"},  // more than the maximum is full too
          {Step::Tick, 15s, "", "", Action::Ask},
          {Step::Reply, 15s, "7", "8", Action::Launch},
          {Step::Reply, 16s, "7", "8"},  // a late reply starts nothing more
          {Step::Tick, 20s}},
         Reason::SlotFree},
        {"a maximum of 0 is never full", {{Step::Reply, 1s, "3", "0", Action::Launch}}, Reason::SlotFree},
        {"a late tick does not bunch the questions",
         {{Step::Tick, 12s, "", "", Action::Ask}, {Step::Tick, 13s}, {Step::Tick, 17s, "", "", Action::Ask}},
         Reason::None},
        {"the server is removed",
         {{Step::Reply, 5s, "8", "8"}, {Step::Gone, 6s, "", "", Action::Ended}, {Step::Tick, 10s},
          {Step::Reply, 10s, "1", "8"}},
         Reason::ServerGone},
        {"the user cancels",
         {{Step::Cancel, 2s, "", "", Action::Ended}, {Step::Cancel, 3s}, {Step::Reply, 5s, "1", "8"}},
         Reason::Cancelled},
        {"the deadline",
         {{Step::Tick, 895s, "", "", Action::Ask},
          {Step::Reply, 895s, "8", "8"},
          {Step::Tick, 900s, "", "", Action::Ended},
          {Step::Reply, 901s, "1", "8"}},
         Reason::TimedOut},
        {"a reply past the deadline starts nothing",
         {{Step::Reply, 900s, "1", "8", Action::Ended}}, Reason::TimedOut},
        {"a manual join ends it",
         {{Step::Joined, 3s, "", "", Action::Ended}, {Step::Reply, 5s, "1", "8"}}, Reason::JoinedOtherwise},
    };
    const SlotWait::Clock::time_point t0{std::chrono::hours(1)};
    for (const Script& script : scripts) {
        SlotWait wait;
        // Starting already asks once, which is why the tick at 4 s has nothing to do and the one
        // at 5 s asks again.
        EXPECT_EQ(wait.Start("10.0.0.1", "19711", t0), Action::Ask) << script.what;
        ASSERT_TRUE(wait.Waiting());
        EXPECT_EQ(wait.Address(), "10.0.0.1");
        EXPECT_EQ(wait.Port(), "19711");
        int launches = 0;
        for (size_t i = 0; i < script.steps.size(); ++i) {
            const Step& s = script.steps[i];
            const auto now = t0 + s.at;
            Action got = Action::Nothing;
            switch (s.kind) {
            case Step::Tick: got = wait.Tick(now); break;
            case Step::Reply: got = wait.Reply(s.players, s.maximum, now); break;
            case Step::Gone: got = wait.ServerGone(); break;
            case Step::Cancel: got = wait.Cancel(); break;
            case Step::Joined: got = wait.JoinedOtherwise(); break;
            }
            // The comparison adds 1 for a launch and 0 otherwise.
            launches += got == Action::Launch;
            EXPECT_EQ(got, s.expected) << script.what << ", step " << i;
        }
        EXPECT_LE(launches, 1) << script.what;
        EXPECT_EQ(wait.LastReason(), script.reason) << script.what;
        // Only a script that never ends its wait expects Reason::None, and it must still be
        // waiting.
        EXPECT_EQ(wait.Waiting(), script.reason == Reason::None) << script.what;
    }
}

// There is no next tick before the start or after a cancel. After the tick at 898 s the next
// question would fall at 903 s, so the deadline at 900 s comes first.
TEST(SlotWait, NextTickIsTheNextQuestionOrTheDeadline)
{
    const SlotWait::Clock::time_point t0{std::chrono::hours(1)};
    SlotWait wait;
    EXPECT_FALSE(wait.NextTick());
    wait.Start("a", "1", t0);
    EXPECT_EQ(wait.NextTick(), t0 + 5s);
    wait.Tick(t0 + 898s);
    EXPECT_EQ(wait.NextTick(), t0 + 900s);
    wait.Cancel();
    EXPECT_FALSE(wait.NextTick());
}

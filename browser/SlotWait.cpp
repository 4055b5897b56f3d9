/*
 * Keeps one wait for a free slot as a small state machine: server_ holds a value exactly while the
 * wait is on. Start sets the times that Tick and Reply check, and each ending clears server_ and
 * records its reason.
 */
#include "SlotWait.h"

#include "browser/ServerFilter.h"

SlotWait::Action SlotWait::Start(std::string address, std::string port, Clock::time_point now)
{
    server_ = Server{std::move(address), std::move(port)};
    reason_ = Reason::None;
    nextAsk_ = now + kAskEvery;
    deadline_ = now + kGiveUpAfter;
    return Action::Ask;
}

SlotWait::Action SlotWait::Tick(Clock::time_point now)
{
    if (!server_)
        return Action::Nothing;
    // Checked before the next question, so a tick that is late for both ends the wait instead of
    // asking again.
    if (now >= deadline_)
        return End(Reason::TimedOut);
    if (now < nextAsk_)
        return Action::Nothing;
    // The next question counts from now: a late tick does not bunch them.
    nextAsk_ = now + kAskEvery;
    return Action::Ask;
}

std::optional<SlotWait::Clock::time_point> SlotWait::NextTick() const
{
    if (!server_)
        return std::nullopt;
    return std::min(nextAsk_, deadline_);
}

SlotWait::Action SlotWait::Reply(std::string_view players, std::string_view maximum, Clock::time_point now)
{
    if (!server_)
        return Action::Nothing;
    // A free slot reported at or after the deadline no longer launches.
    if (now >= deadline_)
        return End(Reason::TimedOut);
    if (IsFullCount(players, maximum))
        return Action::Nothing;
    server_.reset();
    reason_ = Reason::SlotFree;
    return Action::Launch;
}

SlotWait::Action SlotWait::End(Reason reason)
{
    if (!server_)
        return Action::Nothing;
    server_.reset();
    reason_ = reason;
    return Action::Ended;
}

#pragma once
// Waiting for a free slot on a full server: the server is asked for its
// status every few seconds, and the first reply with a free slot starts the
// game. The wait is not modal; it ends when the game is started (by a free
// slot, or by the user joining any server another way), when the server
// leaves the list, when the user cancels it, or after a quarter of an hour.
// Decisions only: the caller asks, starts and shows what it is told, and
// passes the time in, so that tests move a clock of their own.
#include <chrono>
#include <optional>
#include <string>
#include <string_view>

class SlotWait {
public:
    using Clock = std::chrono::steady_clock;
    static constexpr Clock::duration kAskEvery = std::chrono::seconds(5);
    static constexpr Clock::duration kGiveUpAfter = std::chrono::minutes(15);

    // What the caller does now.
    enum class Action {
        Nothing,
        Ask,     // send the server a status query
        Launch,  // start the game joined to the server, as F6 does; the wait is over
        Ended,   // the wait is over without a game; Reason() says why
    };
    enum class Reason { None, SlotFree, TimedOut, ServerGone, Cancelled, JoinedOtherwise };

    // Starts waiting for this server (any earlier wait ends), and asks it
    // at once.
    Action Start(std::string address, std::string port, Clock::time_point now);
    bool Waiting() const { return server_.has_value(); }
    const std::string& Address() const { return server_->address; }
    const std::string& Port() const { return server_->port; }
    // Why the last wait ended.
    Reason LastReason() const { return reason_; }

    // The time passed: Ask when the next question is due, Ended at the
    // deadline. Nothing while no wait is on.
    Action Tick(Clock::time_point now);
    // When Tick has something to do next; nothing while no wait is on.
    std::optional<Clock::time_point> NextTick() const;

    // A reply of the server waited for, with its players and maximum as it
    // sent them: Launch when a slot is free.
    Action Reply(std::string_view players, std::string_view maximum, Clock::time_point now);
    // The server left the list; the user cancelled; the user started the
    // game another way. Each ends a wait that is on (Ended), else Nothing.
    Action ServerGone() { return End(Reason::ServerGone); }
    Action Cancel() { return End(Reason::Cancelled); }
    Action JoinedOtherwise() { return End(Reason::JoinedOtherwise); }

private:
    Action End(Reason reason);

    struct Server {
        std::string address;
        std::string port;
    };
    std::optional<Server> server_;
    Clock::time_point nextAsk_{};
    Clock::time_point deadline_{};
    Reason reason_ = Reason::None;
};

#pragma once
// The stop watch of one status query: started when the query is sent,
// paused by the first matching reply. Its time is the server's ping.
#include <chrono>

class QueryWatch {
public:
    using Clock = std::chrono::steady_clock;

    // A fresh watch runs from its creation.
    explicit QueryWatch(Clock::time_point now = Clock::now());

    // Restarts from zero and clears an earlier pause.
    void Start(Clock::time_point now = Clock::now());

    // Only the first pause after a start keeps the elapsed time; later
    // pauses leave it alone.
    void Pause(Clock::time_point now = Clock::now());

    bool IsPaused() const { return paused_; }

    // Whole milliseconds (truncated): the paused time while paused, else the
    // time since the last start.
    long Time(Clock::time_point now = Clock::now()) const;

private:
    Clock::time_point start_;
    Clock::duration pausedElapsed_{};
    bool paused_ = false;
};

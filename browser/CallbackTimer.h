#pragma once
// A one-shot wx timer that calls a function, without going through any
// window's event table (so two timers on one window never see each other's
// events).
#include <wx/timer.h>

#include <functional>
#include <utility>

class CallbackTimer : public wxTimer {
public:
    explicit CallbackTimer(std::function<void()> callback) : callback_(std::move(callback)) {}
    void Notify() override { callback_(); }

private:
    std::function<void()> callback_;
};

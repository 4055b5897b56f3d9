#pragma once
// Helpers for in-process GUI tests: pump the event loop until a condition
// holds (with a deadline), and find windows by their window name.
#include <gtest/gtest.h>
#include <wx/app.h>
#include <wx/evtloop.h>
#include <wx/stopwatch.h>
#include <wx/utils.h>
#include <wx/window.h>

#include <chrono>
#include <filesystem>
#include <functional>
#include <random>
#include <string>
#include <thread>

namespace guitest {

// Runs pending events and idle handlers once.
inline void Pump()
{
    for (int i = 0; i < 4; ++i) {
        wxTheApp->ProcessPendingEvents();
        while (wxTheApp->Pending())
            wxTheApp->Dispatch();
        wxEventLoopBase* loop = wxEventLoopBase::GetActive();
        if (loop)
            loop->YieldFor(wxEVT_CATEGORY_ALL);
        else
            wxYield();
        wxTheApp->ProcessIdle();
    }
}

// Pumps events until cond() is true or the deadline passes; returns cond().
inline bool WaitFor(const std::function<bool()>& cond, int timeoutMs = 5000)
{
    wxStopWatch sw;
    while (!cond()) {
        if (sw.Time() > timeoutMs)
            return cond();
        Pump();
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    return true;
}

// Pumps events for a fixed time (to let things settle that have no end condition).
inline void PumpFor(int ms)
{
    wxStopWatch sw;
    while (sw.Time() < ms) {
        Pump();
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
}

template <class T = wxWindow>
T* Find(const wxString& name, wxWindow* parent = nullptr)
{
    return dynamic_cast<T*>(wxWindow::FindWindowByName(name, parent));
}

// A fresh, empty working directory for a test; the previous one is restored
// when the object goes out of scope.
class TempWorkDir {
public:
    TempWorkDir()
    {
        old_ = std::filesystem::current_path();
        auto base = std::filesystem::temp_directory_path() / "quenlo-gui-tests";
        std::filesystem::create_directories(base);
        // A name nobody holds yet, made the same way on every system.
        std::random_device seed;
        std::mt19937_64 random(seed());
        while (path_.empty()) {
            auto candidate = base / ("wd-" + std::to_string(random() % 1000000000));
            if (std::filesystem::create_directory(candidate))
                path_ = candidate;
        }
        std::filesystem::current_path(path_);
    }
    ~TempWorkDir()
    {
        std::error_code ec;
        std::filesystem::current_path(old_, ec);
        std::filesystem::remove_all(path_, ec);
    }
    const std::filesystem::path& path() const { return path_; }

private:
    std::filesystem::path old_, path_;
};

}  // namespace guitest

#pragma once
// Looks up a host name without holding up the caller's thread: a name
// server that does not answer would otherwise freeze the window for the
// resolver's whole time-out.
//
// Threads: Start, Cancel and the destructor run on the owner's thread (the
// window's). Start begins a worker thread, which starts a thread that only
// runs the system's resolver and waits for it at most `limit`; the worker
// then calls `post` with the delivery, and `post` must carry it over to the
// owner's thread (the program passes wx's CallAfter). The delivery, run on
// the owner's thread, calls `done` unless the lookup was cancelled or
// replaced meanwhile. A resolver that never returns keeps its thread
// blocked until the program ends; nothing waits for it.
#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>

class HostLookup {
public:
    enum class Outcome { Found, Failed, TimedOut };
    using Post = std::function<void(std::function<void()>)>;
    using Done = std::function<void(Outcome, uint32_t address)>;  // address in host order when Found

    static constexpr std::chrono::seconds kLimit{15};

    explicit HostLookup(Post post, std::chrono::milliseconds limit = kLimit);
    ~HostLookup();
    HostLookup(const HostLookup&) = delete;
    HostLookup& operator=(const HostLookup&) = delete;

    // Starts looking up host; a lookup still running is forgotten.
    void Start(const std::string& host, Done done);
    // Forgets the running lookup, if any: its `done` is not called.
    void Cancel();
    bool Running() const { return running_; }

private:
    struct Shared;
    std::shared_ptr<Shared> shared_;
    std::chrono::milliseconds limit_;
    bool running_ = false;
};

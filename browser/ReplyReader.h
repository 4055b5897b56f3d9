#pragma once
// Reads the query socket on a thread of its own, so that replies leave the
// system's receive buffer as soon as they arrive: a stock system gives the
// socket some 200 KB, a hundred replies, which the window's thread, busy
// painting or handling the replies before, can let overflow within a few
// milliseconds. Each datagram is stamped when it is read (so that its ping
// does not include the wait for the window's thread) and queued here.
//
// Threads: the reader's thread only waits on the socket, reads it and
// appends to the queue; every other call, and the wake callback's effect,
// belong to the owner's thread (the callback itself runs on the reader's
// thread and must only post a call to the owner's thread, e.g. CallAfter).
#include <chrono>
#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <deque>
#include <functional>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

class ReplyReader {
public:
    using Clock = std::chrono::steady_clock;

    struct Datagram {
        std::string bytes;  // cut to the slot size
        uint32_t sender = 0;
        Clock::time_point receivedAt;
    };

    // What the owner learns besides the datagrams.
    struct Signs {
        uint64_t dropped = 0;  // datagrams lost, by the system or by this queue
        uint64_t crowded = 0;  // times the socket held `crowdedAt` datagrams or more
    };

    // Starts reading `socket` (a platform handle, left open at the end).
    // Datagrams are cut to slotSize bytes; at most maxQueued bytes wait in
    // the queue, datagrams beyond are dropped and counted. `wake` is called
    // on the reader's thread when datagrams wait and the owner has taken
    // everything since the last call. Finding `crowdedAt` datagrams or more
    // in the socket at once means the thread is about to fall behind (it
    // was kept from running, or the replies come faster than it reads).
    ReplyReader(std::intptr_t socket, size_t slotSize, size_t maxQueued, size_t crowdedAt, bool watchDrops,
                std::function<void()> wake);
    ~ReplyReader();  // stops the thread and waits for it
    ReplyReader(const ReplyReader&) = delete;
    ReplyReader& operator=(const ReplyReader&) = delete;

    // Moves up to `max` waiting datagrams to the end of `out`, oldest
    // first. Returns how many still wait; when none does, the next datagram
    // calls wake again. `signs` gets what happened since the last call.
    size_t Take(size_t max, std::deque<Datagram>& out, Signs& signs);
    // When the oldest datagram still queued arrived, if any.
    std::optional<Clock::time_point> OldestWaiting();

private:
    void Run();

    std::intptr_t socket_;
    size_t slotSize_;
    size_t maxQueued_;
    size_t crowdedAt_;
    bool watchDrops_;
    std::function<void()> wake_;

    std::mutex mutex_;
    std::deque<Datagram> queue_;  // guarded by mutex_
    size_t queuedBytes_ = 0;      // guarded by mutex_
    Signs signs_;                 // guarded by mutex_
    bool woken_ = false;          // guarded by mutex_: wake called, not all taken yet
    bool stop_ = false;           // guarded by mutex_

    std::thread thread_;
};

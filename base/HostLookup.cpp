#include "HostLookup.h"

#include <condition_variable>
#include <mutex>
#include <thread>

#include "base/HostAddress.h"

struct HostLookup::Shared {
    std::mutex mutex;
    Post post;                // guarded by mutex; empty once the owner is gone
    uint64_t generation = 0;  // guarded by mutex: the lookup that counts
};

namespace {

// One resolver call's result, shared by the thread that makes it and the
// worker that waits for it (which may stop waiting first).
struct Answer {
    std::mutex mutex;
    std::condition_variable cv;
    bool ready = false;
    std::optional<uint32_t> address;
};

}  // namespace

HostLookup::HostLookup(Post post, std::chrono::milliseconds limit) : shared_(std::make_shared<Shared>()), limit_(limit)
{
    shared_->post = std::move(post);
}

HostLookup::~HostLookup()
{
    std::lock_guard<std::mutex> lock(shared_->mutex);
    shared_->post = nullptr;
    ++shared_->generation;
}

void HostLookup::Cancel()
{
    std::lock_guard<std::mutex> lock(shared_->mutex);
    ++shared_->generation;
    running_ = false;
}

void HostLookup::Start(const std::string& host, Done done)
{
    uint64_t generation;
    {
        std::lock_guard<std::mutex> lock(shared_->mutex);
        generation = ++shared_->generation;
    }
    running_ = true;
    std::weak_ptr<Shared> weak = shared_;
    HostLookup* self = this;
    const std::chrono::milliseconds limit = limit_;
    // The worker's thread.
    std::thread([weak, self, generation, host, limit, done = std::move(done)]() mutable {
        auto answer = std::make_shared<Answer>();
        // The resolver's thread: it may never come back.
        std::thread([answer, host] {
            std::optional<uint32_t> address = ResolveHostIPv4(host);
            std::lock_guard<std::mutex> lock(answer->mutex);
            answer->address = address;
            answer->ready = true;
            answer->cv.notify_all();
        }).detach();
        Outcome outcome = Outcome::TimedOut;
        uint32_t address = 0;
        {
            std::unique_lock<std::mutex> lock(answer->mutex);
            if (answer->cv.wait_for(lock, limit, [&] { return answer->ready; })) {
                outcome = answer->address ? Outcome::Found : Outcome::Failed;
                address = answer->address.value_or(0);
            }
        }
        std::shared_ptr<Shared> shared = weak.lock();
        if (!shared)
            return;
        std::lock_guard<std::mutex> lock(shared->mutex);
        if (!shared->post || shared->generation != generation)
            return;
        // The delivery, on the owner's thread.
        shared->post([weak, self, generation, outcome, address, done = std::move(done)] {
            std::shared_ptr<Shared> s = weak.lock();
            if (!s)
                return;
            {
                std::lock_guard<std::mutex> lock(s->mutex);
                if (!s->post || s->generation != generation)
                    return;
            }
            self->running_ = false;
            done(outcome, address);
        });
    }).detach();
}

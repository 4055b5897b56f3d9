#include "ReplyReader.h"

#include <algorithm>

#include "browser/DatagramBatch.h"

namespace {

// Datagrams read per system call, and how long the thread waits for the
// socket before it looks at its stop flag.
constexpr size_t kBatch = 16;
constexpr int kWaitMs = 50;

}  // namespace

ReplyReader::ReplyReader(std::intptr_t socket, size_t slotSize, size_t maxQueued, size_t crowdedAt, bool watchDrops,
                         std::function<void()> wake)
    : socket_(socket), slotSize_(slotSize), maxQueued_(maxQueued), crowdedAt_(crowdedAt), watchDrops_(watchDrops),
      wake_(std::move(wake)),
      thread_([this] { Run(); })
{
}

ReplyReader::~ReplyReader()
{
    {
        std::lock_guard<std::mutex> lock(mutex_);
        stop_ = true;
    }
    thread_.join();
}

void ReplyReader::Run()
{
    std::vector<char> buffer(kBatch * slotSize_);
    std::vector<datagram_batch::Received> received;
    uint32_t systemDrops = 0;
    size_t inSocket = 0;
    while (true) {
        {
            std::lock_guard<std::mutex> lock(mutex_);
            if (stop_)
                return;
        }
        if (!datagram_batch::WaitReadable(socket_, kWaitMs)) {
            inSocket = 0;
            continue;
        }
        uint32_t drops = systemDrops;
        const size_t n =
            datagram_batch::ReceiveBatch(socket_, buffer.data(), slotSize_, kBatch, received, watchDrops_ ? &drops : nullptr);
        const Clock::time_point now = Clock::now();
        // Full batches one after the other: what the socket held at once.
        const bool wasCrowded = inSocket >= crowdedAt_;
        inSocket = n == kBatch ? inSocket + n : 0;
        bool wake = false;
        {
            std::lock_guard<std::mutex> lock(mutex_);
            // The system's counter counts from the socket's start, and wraps.
            signs_.dropped += static_cast<uint32_t>(drops - systemDrops);
            systemDrops = drops;
            if (!wasCrowded && inSocket >= crowdedAt_)
                ++signs_.crowded;
            for (size_t i = 0; i < n; ++i) {
                if (queuedBytes_ + received[i].length > maxQueued_) {
                    ++signs_.dropped;
                    continue;
                }
                queue_.push_back({std::string(buffer.data() + i * slotSize_, received[i].length), received[i].sender, now});
                queuedBytes_ += received[i].length;
            }
            if ((!queue_.empty() || signs_.dropped || signs_.crowded) && !woken_) {
                woken_ = true;
                wake = true;
            }
        }
        if (wake)
            wake_();
        if (n == 0) {
            // An error the wait does not clear (a port-unreachable report
            // is read and skipped by ReceiveBatch): do not spin on it.
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
    }
}

size_t ReplyReader::Take(size_t max, std::deque<Datagram>& out, Signs& signs)
{
    std::lock_guard<std::mutex> lock(mutex_);
    const size_t n = std::min(max, queue_.size());
    for (size_t i = 0; i < n; ++i) {
        queuedBytes_ -= queue_.front().bytes.size();
        out.push_back(std::move(queue_.front()));
        queue_.pop_front();
    }
    signs = signs_;
    signs_ = {};
    if (queue_.empty())
        woken_ = false;
    return queue_.size();
}

std::optional<ReplyReader::Clock::time_point> ReplyReader::OldestWaiting()
{
    std::lock_guard<std::mutex> lock(mutex_);
    if (queue_.empty())
        return std::nullopt;
    return queue_.front().receivedAt;
}

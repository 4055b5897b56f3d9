#pragma once
// Received chat bytes, cut into lines at CR LF.
//
// Complete lines are queued as they arrive and taken out one at a time, so
// that whoever handles a line owns it: handling may run a modal dialog whose
// nested event loop appends more input and takes further lines, and each
// line is still handed out exactly once and in order.
//
// A line longer than kMaxLineLength bytes is dropped whole, up to and
// including its CR LF; the bytes held for a partial line never exceed that
// bound, whatever the peer sends. Complete lines wait here only while their
// handling is held (after an ERROR line, or inside a modal dialog); once
// they hold more than kMaxQueuedBytes, further complete lines are dropped
// and counted until the queue has room again.
#include <cstddef>
#include <deque>
#include <optional>
#include <string>
#include <string_view>

class ChatBuffer {
public:
    static constexpr std::size_t kMaxLineLength = std::size_t{1} << 20;
    static constexpr std::size_t kMaxQueuedBytes = std::size_t{16} << 20;

    // Adds the bytes of one read.
    void Append(std::string_view bytes);

    // The oldest complete line without its CR LF, removed from the buffer.
    std::optional<std::string> TakeLine();

    bool HasCompleteLine() const { return !lines_.empty(); }
    std::size_t CompleteLines() const { return lines_.size(); }
    // The bytes of the complete lines waiting.
    std::size_t QueuedBytes() const { return queuedBytes_; }
    // The bytes of the line that has not ended yet (empty while an overlong
    // line is being dropped).
    const std::string& Partial() const { return partial_; }
    bool DroppingOverlongLine() const { return dropping_; }
    // Complete lines dropped because the queue was full, since the last call.
    std::size_t TakeDroppedLines();
    // Lines that began to be dropped for their length, since the last call.
    std::size_t TakeOverlongLines();

    // Forgets everything held, complete lines and the partial one.
    void Clear();

private:
    void AddToPartial(std::string_view piece);

    std::deque<std::string> lines_;
    std::size_t queuedBytes_ = 0;
    std::size_t droppedLines_ = 0;
    std::size_t overlongLines_ = 0;
    std::string partial_;
    bool dropping_ = false;    // inside a line that grew past the limit
    bool droppedCr_ = false;   // the last dropped byte was CR
};

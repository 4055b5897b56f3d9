#pragma once
// The lines typed in one input line, for Up and Down. The newest line is
// recalled first; going down past the newest brings back what was being
// typed before the recall started. At most `capacity` lines are kept, the
// oldest are dropped first; a line equal to the newest is not kept twice.
#include <cstddef>
#include <deque>
#include <optional>
#include <string>

class InputHistory {
public:
    static constexpr std::size_t kDefaultCapacity = 100;
    explicit InputHistory(std::size_t capacity = kDefaultCapacity);

    // A line was entered (empty lines are not kept). Ends any recall.
    void Add(const std::string& line);
    // Up: the next older line; `current` is the input line's text, kept as
    // the draft when the recall starts. Nothing when there is no older line.
    std::optional<std::string> Older(const std::string& current);
    // Down: the next newer line, or the draft after the newest. Nothing when
    // no recall is going on.
    std::optional<std::string> Newer();

    std::size_t Size() const { return lines_.size(); }

private:
    std::size_t capacity_;
    std::deque<std::string> lines_;  // oldest first
    // Index into lines_ of the line shown; lines_.size() while not recalling.
    std::size_t position_ = 0;
    std::string draft_;
};

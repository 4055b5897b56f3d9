/*
 * Walks the stored lines with one index, position_. Add moves it past the newest line, Older steps
 * it back and Newer forward until the draft returns.
 */
#include "chatui/InputHistory.h"

// A capacity of 0 becomes 1, so the line just added is kept.
InputHistory::InputHistory(std::size_t capacity) : capacity_(capacity == 0 ? 1 : capacity) {}

void InputHistory::Add(const std::string& line)
{
    if (!line.empty() && (lines_.empty() || lines_.back() != line)) {
        lines_.push_back(line);
        if (lines_.size() > capacity_)
            lines_.pop_front();
    }
    position_ = lines_.size();
    draft_.clear();
}

std::optional<std::string> InputHistory::Older(const std::string& current)
{
    if (position_ > lines_.size())
        position_ = lines_.size();
    if (position_ == 0)
        return std::nullopt;
    // Saved only on the first step; later ones would overwrite the draft with a recalled line.
    if (position_ == lines_.size())
        draft_ = current;
    --position_;
    return lines_[position_];
}

std::optional<std::string> InputHistory::Newer()
{
    if (position_ >= lines_.size())
        return std::nullopt;
    ++position_;
    if (position_ == lines_.size())
        return draft_;
    return lines_[position_];
}

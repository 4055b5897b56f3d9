#include "OrderIndex.h"

#include <cstddef>

void OrderIndex::Add(uint32_t position, int32_t delta)
{
    for (std::size_t i = position + 1; i < tree_.size(); i += i & (~i + 1))
        tree_[i] = static_cast<uint32_t>(static_cast<int64_t>(tree_[i]) + delta);
}

void OrderIndex::Repack(uint32_t capacity)
{
    std::vector<uint32_t> live;
    live.reserve(size_);
    for (uint32_t p = 0; p < used_; ++p)
        if (slotAt_[p] != kNone)
            live.push_back(slotAt_[p]);
    slotAt_.assign(capacity, kNone);
    tree_.assign(std::size_t{capacity} + 1, 0);
    for (uint32_t p = 0; p < live.size(); ++p) {
        slotAt_[p] = live[p];
        posOf_[live[p]] = p + 1;
        tree_[p + 1] = 1;
    }
    // The linear build: each node passes its count up to its parent.
    for (std::size_t i = 1; i < tree_.size(); ++i) {
        const std::size_t parent = i + (i & (~i + 1));
        if (parent < tree_.size())
            tree_[parent] += tree_[i];
    }
    used_ = static_cast<uint32_t>(live.size());
    topBit_ = 1;
    while (topBit_ * 2 <= capacity)
        topBit_ *= 2;
}

void OrderIndex::Append(uint32_t slot)
{
    if (used_ == slotAt_.size()) {
        // Out of positions: pack the live ones, into more room when more
        // than half are live, so that every repack is paid for by as many
        // appends as it moves.
        const uint32_t capacity = static_cast<uint32_t>(slotAt_.size());
        Repack(size_ * 2 > capacity || capacity < 16 ? capacity * 2 + 16 : capacity);
    }
    if (slot >= posOf_.size())
        posOf_.resize(std::size_t{slot} + 1 + posOf_.size() / 2, 0);
    const uint32_t position = used_++;
    slotAt_[position] = slot;
    posOf_[slot] = position + 1;
    Add(position, 1);
    ++size_;
}

void OrderIndex::Erase(uint32_t slot)
{
    const uint32_t position = posOf_[slot] - 1;
    Add(position, -1);
    slotAt_[position] = kNone;
    posOf_[slot] = 0;
    --size_;
}

uint32_t OrderIndex::RankOf(uint32_t slot) const
{
    uint32_t sum = 0;
    for (std::size_t i = posOf_[slot] - 1; i > 0; i -= i & (~i + 1))
        sum += tree_[i];
    return sum;
}

uint32_t OrderIndex::SlotAt(uint32_t rank) const
{
    if (rank >= size_)
        return kNone;
    // Descend to the last position whose prefix holds at most rank live
    // entries; the next position is the one wanted.
    std::size_t at = 0;
    uint32_t left = rank;
    for (std::size_t step = topBit_; step > 0; step /= 2) {
        if (at + step < tree_.size() && tree_[at + step] <= left) {
            at += step;
            left -= tree_[at];
        }
    }
    return slotAt_[at];
}

void OrderIndex::Clear()
{
    tree_.clear();
    slotAt_.clear();
    posOf_.clear();
    used_ = size_ = topBit_ = 0;
}

#pragma once
// An ordered list of slot numbers that answers "at which position is this
// slot?" and "which slot is at this position?" in logarithmic time, with
// appends at the end and erasures anywhere in logarithmic time too: a
// Fenwick tree of live flags over positions handed out in order. Erased
// positions are reclaimed by packing the live ones when the positions run
// out, which keeps their order.
#include <cstdint>
#include <vector>

class OrderIndex {
public:
    static constexpr uint32_t kNone = UINT32_MAX;

    uint32_t Size() const { return size_; }
    bool Contains(uint32_t slot) const { return slot < posOf_.size() && posOf_[slot] != 0; }

    // Precondition: !Contains(slot).
    void Append(uint32_t slot);
    // Precondition: Contains(slot).
    void Erase(uint32_t slot);
    // The number of slots before it. Precondition: Contains(slot).
    uint32_t RankOf(uint32_t slot) const;
    // The slot at this position, or kNone when rank >= Size().
    uint32_t SlotAt(uint32_t rank) const;

    void Clear();

private:
    void Add(uint32_t position, int32_t delta);
    void Repack(uint32_t capacity);

    std::vector<uint32_t> tree_;    // 1-based Fenwick tree over positions
    std::vector<uint32_t> slotAt_;  // position -> slot, kNone once erased
    std::vector<uint32_t> posOf_;   // slot -> position + 1, 0 when absent
    uint32_t used_ = 0;             // positions handed out
    uint32_t size_ = 0;
    uint32_t topBit_ = 0;           // the highest power of two <= capacity
};

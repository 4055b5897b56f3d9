/*
 * Compares OrderIndex, which keeps slots in the order they were appended, with a plain vector that
 * holds the same list. Each step appends or erases one slot, and samples check both directions,
 * from rank to slot and from slot to rank.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <vector>

#include "browser/OrderIndex.h"

// Appends and erasures at random against a plain vector, through many
// repacks (the live count swings between a few and thousands).
TEST(OrderIndex, RanksAndPositionsMatchAPlainListThroughChurn)
{
    OrderIndex index;
    std::vector<uint32_t> model;
    std::vector<uint32_t> free;
    uint32_t nextSlot = 0;
    std::mt19937 rng(7);
    for (int step = 0; step < 60000; ++step) {
        // The direction changes after each 5000 steps. At 70 appends in 100 the list grows by
        // about 2000, and at 30 it shrinks again.
        const bool growing = (step / 5000) % 2 == 0;
        if (model.empty() || rng() % 100 < (growing ? 70u : 30u)) {
            uint32_t slot;
            // Reusing erased slots about half the time keeps slot numbers from following the list
            // order.
            if (!free.empty() && rng() % 2) {
                slot = free.back();
                free.pop_back();
            } else {
                slot = nextSlot++;
            }
            index.Append(slot);
            model.push_back(slot);
        } else {
            const size_t at = rng() % model.size();
            index.Erase(model[at]);
            free.push_back(model[at]);
            model.erase(model.begin() + static_cast<long>(at));
        }
        ASSERT_EQ(index.Size(), model.size());
        if (step % 97 == 0) {
            // Samples about 50 ranks to save time: with 1000 entries the step is 21.
            for (size_t r = 0; r < model.size(); r += 1 + model.size() / 50) {
                ASSERT_EQ(index.SlotAt(static_cast<uint32_t>(r)), model[r]) << step;
                ASSERT_EQ(index.RankOf(model[r]), r) << step;
            }
            // The rank just past the end gives kNone.
            ASSERT_EQ(index.SlotAt(static_cast<uint32_t>(model.size())), OrderIndex::kNone);
            for (uint32_t f : free)
                ASSERT_FALSE(index.Contains(f));
        }
    }
    index.Clear();
    EXPECT_EQ(index.Size(), 0u);
    // The model is not cleared, so its first slot was in the index until now.
    EXPECT_FALSE(index.Contains(model.empty() ? 0 : model[0]));
}

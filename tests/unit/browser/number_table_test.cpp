/*
 * Runs the same random inserts, erasures and lookups on a NumberTable and on a standard map and
 * compares them after each step. Each key spacing begins with a new table, ends with a full
 * comparison and then clears it.
 */
#include <gtest/gtest.h>

#include <random>
#include <unordered_map>

#include "browser/NumberTable.h"

// Inserts, finds and erases against std::unordered_map, over keys that
// crowd into few homes (sequential numbers, numbers apart by powers of two)
// so that probing runs wrap and erasures shift entries back across them.
TEST(NumberTable, AgreesWithAStandardMapThroughGrowthAndErasure)
{
    // The fixed seed repeats the same sequence in each run, so a failure can be reproduced.
    std::mt19937_64 random(7);
    for (const uint64_t stride : {uint64_t{1}, uint64_t{1} << 16, uint64_t{1} << 40}) {
        NumberTable<int> table;
        std::unordered_map<uint64_t, int> expected;
        for (int step = 0; step < 20000; ++step) {
            // With 3000 possible keys and 20000 steps, keys come back often. Inserts therefore
            // meet existing entries, and erasures meet absent ones.
            const uint64_t key = (random() % 3000) * stride;
            const int value = static_cast<int>(random() % 1000);
            switch (random() % 3) {
            case 0: {
                const auto [at, added] = table.TryEmplace(key, value);
                const auto [it, wasAdded] = expected.try_emplace(key, value);
                ASSERT_EQ(added, wasAdded);
                // If the key was already there, the stored value must remain and the new one be
                // dropped.
                ASSERT_EQ(*at, it->second);
                break;
            }
            case 1:
                table.Erase(key);
                expected.erase(key);
                break;
            default: {
                const int* found = table.Find(key);
                const auto it = expected.find(key);
                ASSERT_EQ(found != nullptr, it != expected.end()) << key;
                if (found) {
                    ASSERT_EQ(*found, it->second);
                }
            }
            }
            ASSERT_EQ(table.Size(), expected.size());
        }
        for (const auto& [key, value] : expected) {
            const int* found = table.Find(key);
            ASSERT_NE(found, nullptr) << key;
            EXPECT_EQ(*found, value);
        }
        table.Clear();
        EXPECT_EQ(table.Size(), 0u);
        EXPECT_EQ(table.Find(0), nullptr);
    }
    NumberTable<int> empty;
    // Erasing from a table that has never held an entry must do nothing.
    empty.Erase(5);
    // Looking up kFree itself must give no entry, even though the table is empty.
    EXPECT_EQ(empty.Find(NumberTable<int>::kFree), nullptr);
}

/*
 * Checks that BlockArray keeps its elements at fixed addresses while it grows, takes move-only
 * elements and can be filled again after clear().
 */
#include <gtest/gtest.h>

#include <memory>

#include "browser/BlockArray.h"

TEST(BlockArray, ElementsStayInPlaceAcrossBlocks)
{
    BlockArray<std::unique_ptr<int>> a;
    a.push_back(std::make_unique<int>(0));
    const int* first = a[0].get();
    std::unique_ptr<int>* firstPlace = &a[0];
    for (int i = 1; i < 10000; ++i)
        a.push_back(std::make_unique<int>(i));
    ASSERT_EQ(a.size(), 10000u);
    EXPECT_EQ(&a[0], firstPlace);  // growing moved nothing
    EXPECT_EQ(a[0].get(), first);
    for (size_t i = 0; i < a.size(); ++i)
        ASSERT_EQ(*a[i], static_cast<int>(i));
    a.clear();
    EXPECT_EQ(a.size(), 0u);
    // A null cannot be mistaken for the old a[0], which pointed to an int.
    a.push_back(nullptr);
    EXPECT_EQ(a[0], nullptr);
}

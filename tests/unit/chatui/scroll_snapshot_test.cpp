/*
 * Checks when a scroll position counts as the end: with a maximum of 100 and a page of 20, 80 does
 * and 79 does not. A page of 0 satisfies only the looser test, and the last row uses values whose
 * difference overflows an int.
 */
#include <gtest/gtest.h>

#include <climits>

#include "chatui/ScrollSnapshot.h"

TEST(ScrollSnapshot, AtTheEnd)
{
    const struct {
        ScrollSnapshot s;
        bool atEnd, atEndOrUnsized;
    } cases[] = {
        {{0, 100, 20, 80, 80}, true, true},
        {{0, 100, 20, 79, 79}, false, false},
        {{0, 100, 20, 95, 95}, true, true},
        {{0, 0, 0, 0, 0}, true, true},
        {{0, 50, 0, 10, 10}, false, true},
        {{0, 1, 1, 0, 0}, true, true},
        {{0, INT_MAX, 1, INT_MIN, 0}, false, false},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(ScrollAtEnd(c.s), c.atEnd) << c.s.position << "/" << c.s.maximum;
        EXPECT_EQ(ScrollAtEndOrUnsized(c.s), c.atEndOrUnsized) << c.s.position << "/" << c.s.maximum;
    }
}

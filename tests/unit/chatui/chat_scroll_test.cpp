#include <gtest/gtest.h>

#include <vector>

#include "chatui/ChatScroll.h"

namespace {

// A view whose lines take these rows each.
ScrollShape Shape(const std::vector<size_t>& rows, size_t visible, bool sized = true)
{
    return {rows.size(), visible, sized, [rows](size_t line) { return rows.at(line); }};
}

std::string Show(RowPos p)
{
    return "{" + std::to_string(p.line) + "," + std::to_string(p.row) + "}";
}

TEST(ChatScroll, TheEndIsTheLastLinesThatFitWhole)
{
    const struct {
        std::vector<size_t> rows;
        size_t visible;
        bool sized;
        RowPos end;
    } cases[] = {
        {{1, 1, 1, 1, 1}, 3, true, {2, 0}},
        {{1, 2, 1}, 3, true, {1, 0}},      // a wrapped line counts all its rows
        {{1, 1}, 3, true, {0, 0}},         // everything fits
        {{1, 5}, 3, true, {1, 2}},         // a last line taller than the view: its last rows
        {{2, 1, 4}, 3, true, {2, 1}},
        {{1, 1, 1, 1}, 3, false, {3, 0}},  // no height yet: the last line
    };
    for (const auto& c : cases)
        EXPECT_EQ(ScrollEnd(Shape(c.rows, c.visible, c.sized)), c.end) << Show(c.end);
}

TEST(ChatScroll, StepsGoByRowsThroughATallLineAndByLinesElsewhere)
{
    const ScrollShape shape = Shape({1, 5, 1}, 3);
    const struct {
        RowPos from;
        bool down;
        RowPos to;
    } cases[] = {
        {{0, 0}, true, {1, 0}},  {{1, 0}, true, {1, 1}}, {{1, 2}, true, {2, 0}},
        {{2, 0}, true, {2, 0}},  // nothing below the last line
        {{2, 0}, false, {1, 4}}, // up into a tall line: its last row
        {{1, 2}, false, {1, 1}}, {{1, 0}, false, {0, 0}},
        {{0, 0}, false, {0, 0}}, // nothing above the first line
    };
    for (const auto& c : cases)
        EXPECT_EQ(StepScroll(shape, c.from, c.down), c.to) << Show(c.from) << (c.down ? " down" : " up");
}

TEST(ChatScroll, ScrollingStopsAtTheEndAndAtTheTop)
{
    const ScrollShape shape = Shape({1, 5, 1}, 3);
    const RowPos end = ScrollEnd(shape);
    ASSERT_EQ(end, (RowPos{2, 0}));
    EXPECT_EQ(ScrollBy(shape, {0, 0}, end, 10), end);
    EXPECT_EQ(ScrollBy(shape, {0, 0}, end, 2), (RowPos{1, 1}));
    EXPECT_EQ(ScrollBy(shape, end, end, -2), (RowPos{1, 3}));
    EXPECT_EQ(ScrollBy(shape, end, end, -100), (RowPos{0, 0}));
    EXPECT_EQ(ScrollBy(shape, {1, 4}, end, 0), (RowPos{1, 4}));
    // A position past the end (the view grew) scrolls from the end.
    EXPECT_EQ(ScrollBy(shape, {2, 3}, end, 0), end);
}

TEST(ChatScroll, ClampKeepsAPositionOnARowOfItsLineAndShortOfTheEnd)
{
    const ScrollShape shape = Shape({1, 5, 1, 1, 1, 1}, 3);
    const RowPos end = ScrollEnd(shape);
    ASSERT_EQ(end, (RowPos{3, 0}));
    EXPECT_EQ(ClampScroll(shape, {1, 9}, end), (RowPos{1, 4}));
    EXPECT_EQ(ClampScroll(shape, {5, 0}, end), end);
    EXPECT_EQ(ClampScroll(shape, {1, 2}, end), (RowPos{1, 2}));
}

TEST(ChatScroll, TheScrollBarIsAtTheEndExactlyAtTheEnd)
{
    const struct {
        std::vector<size_t> rows;
        size_t visible;
    } shapes[] = {{{1, 1, 1, 1, 1}, 3}, {{1, 5}, 3}, {{2, 1, 4}, 3}, {{1, 1}, 3}, {{1, 7, 1, 6}, 2}};
    for (const auto& c : shapes) {
        const ScrollShape shape = Shape(c.rows, c.visible);
        const RowPos end = ScrollEnd(shape);
        EXPECT_TRUE(ScrollAtEnd(ScrollInfo(shape, end, end))) << Show(end);
        for (RowPos p{0, 0}; p < end; p = StepScroll(shape, p, true))
            EXPECT_FALSE(ScrollAtEnd(ScrollInfo(shape, p, end))) << Show(p) << " of " << Show(end);
    }
}

TEST(ChatScroll, ScrollBarUnitsCountTheHiddenRowsOfATallLastLine)
{
    const ScrollShape shape = Shape({1, 5}, 3);
    const ScrollSnapshot s = ScrollInfo(shape, {1, 1}, ScrollEnd(shape));
    EXPECT_EQ(s.maximum, 4);
    EXPECT_EQ(s.page, 1u);
    EXPECT_EQ(s.position, 2);
    EXPECT_EQ(s.trackPosition, 2);
    EXPECT_EQ(ScrollInfo(Shape({1, 5}, 3, false), {0, 0}, {1, 0}).page, 0u);
}

TEST(ChatScroll, DrawingStartsAtThePositionOrFillsTheViewFromTheBottom)
{
    const int height = 100, rowHeight = 10, margin = 2;
    const std::vector<size_t> twelve(12, 1);
    const struct {
        std::vector<size_t> rows;
        RowPos pos;
        int height;
        size_t line;
        int y;
    } cases[] = {
        {{1, 1, 1}, {0, 0}, height, 0, margin},   // all fits: from the top
        {twelve, {1, 0}, height, 1, margin},      // short of the end: the position's line
        {twelve, {3, 0}, height, 2, 0},           // at the end: the newest row on the bottom edge
        {{1, 15}, {1, 1}, height, 1, margin - 10},// inside a tall line: its rows above go up
        {{1, 15}, {1, 6}, height, 1, -50},        // a tall line at its end: its last row on the bottom edge
        {{1, 1, 1}, {0, 0}, 0, 0, margin},        // no height yet
    };
    for (const auto& c : cases) {
        const ScrollShape shape = Shape(c.rows, static_cast<size_t>(std::max(1, (c.height - margin) / rowHeight)),
                                        c.height > 0);
        const DrawStart d = FirstDrawnRow(shape, c.pos, ScrollEnd(shape), c.height, rowHeight, margin);
        EXPECT_EQ(d.line, c.line) << Show(c.pos);
        EXPECT_EQ(d.y, c.y) << Show(c.pos);
    }
}

}  // namespace

/*
 * Scroll arithmetic for a list of lines that wrap into differing numbers of rows. A position is a
 * line and a row within it, and the end position is the furthest one allowed. ScrollEnd finds it,
 * and the other functions take it as an argument, so it has to be worked out again when the shape
 * changes. The list must hold at least one line, because the last index is taken as the count less
 * one.
 */
#include "chatui/ChatScroll.h"

#include <algorithm>
#include <climits>

RowPos ScrollEnd(const ScrollShape& shape)
{
    const std::size_t count = shape.lineCount;
    if (!shape.sized)
        return {count - 1, 0};
    const std::size_t visible = shape.visibleRows;
    std::size_t rows = 0;
    std::size_t top = count;
    // Adds whole lines from the bottom while they fit: with 10 visible rows and last lines of 4, 5
    // and 3 rows, the 5 and the 3 fit and the 4 does not.
    while (top > 0) {
        const std::size_t r = shape.rowsOf(top - 1);
        if (rows + r > visible)
            break;
        rows += r;
        --top;
    }
    // Not even the last line fits, so the end lies inside it: 14 rows in a view of 10 give row 4.
    if (top == count)
        return {count - 1, shape.rowsOf(count - 1) - visible};
    return {top, 0};
}

RowPos ClampScroll(const ScrollShape& shape, RowPos pos, RowPos end)
{
    pos = std::min(pos, end);
    // The row can be out of range once a line wraps into fewer rows than before.
    if (pos.row && pos.row >= shape.rowsOf(pos.line))
        pos.row = shape.rowsOf(pos.line) - 1;
    return pos;
}

RowPos StepScroll(const ScrollShape& shape, RowPos p, bool down)
{
    const std::size_t visible = shape.visibleRows;
    if (down) {
        // A line taller than the view moves by rows until its last row shows. With 14 rows and 10
        // visible, row 4 is the last stop before the next line.
        if (shape.rowsOf(p.line) - p.row > visible)
            ++p.row;
        else if (p.line + 1 < shape.lineCount)
            p = {p.line + 1, 0};
    } else if (p.row > 0) {
        --p.row;
    } else if (p.line > 0) {
        // Going up into a tall line enters at its last row, so none of its rows is skipped.
        const std::size_t rows = shape.rowsOf(p.line - 1);
        p = {p.line - 1, rows > visible ? rows - 1 : 0};
    }
    return p;
}

RowPos ScrollBy(const ScrollShape& shape, RowPos from, RowPos end, int lines)
{
    RowPos p = std::min(from, end);
    for (long n = std::labs(static_cast<long>(lines)); n > 0; --n) {
        // Steps are held at the end; one that changes nothing stops the loop early, however large
        // the count.
        const RowPos next = std::min(StepScroll(shape, p, lines > 0), end);
        if (next == p)
            break;
        p = next;
    }
    return p;
}

ScrollSnapshot ScrollInfo(const ScrollShape& shape, RowPos pos, RowPos end)
{
    const std::size_t count = shape.lineCount;
    const auto unit = [count](RowPos p) { return p.line + (p.line + 1 == count ? p.row : 0); };
    const std::size_t endUnit = unit(end);
    const std::size_t page = shape.sized ? count - end.line : 0;
    ScrollSnapshot s;
    s.maximum = static_cast<int>(std::min<std::size_t>(endUnit + count - end.line, INT_MAX));
    s.page = static_cast<unsigned>(std::min<std::size_t>(page, INT_MAX));
    s.position = static_cast<int>(std::min<std::size_t>(unit(std::min(pos, end)), INT_MAX));
    s.trackPosition = s.position;
    return s;
}

DrawStart FirstDrawnRow(const ScrollShape& shape, RowPos pos, RowPos end, int height, int rowHeight,
                        int topMargin)
{
    // Above the end, the top row is fixed and rows already scrolled past get a negative offset.
    if (pos < end || height <= 0)
        return {pos.line, topMargin - static_cast<int>(pos.row) * rowHeight};
    std::size_t line = shape.lineCount - 1;
    int y = height - static_cast<int>(shape.rowsOf(line)) * rowHeight;
    // At the end, the last line sits on the bottom edge and lines are stacked upwards, so the
    // first one may be partly cut off. A list too short to fill the view starts at the top margin
    // instead.
    while (y > 0 && line > 0) {
        --line;
        y -= static_cast<int>(shape.rowsOf(line)) * rowHeight;
    }
    if (line == 0 && y > topMargin)
        y = topMargin;
    return {line, y};
}

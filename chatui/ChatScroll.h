#pragma once
// The arithmetic of a chat view's scrolling, beside ScrollSnapshot: where the
// end is, how a step of the wheel or the arrows moves, what the scroll bar
// shows and where drawing starts. The view is lines of text, each wrapped to
// one or more rows at the view's width; it scrolls by rows through a line
// taller than the view and by lines elsewhere. ChatCtrl asks these
// questions of the rows it has laid out.
#include <compare>
#include <cstddef>
#include <functional>

#include "chatui/ScrollSnapshot.h"

// A scroll position: a line and the row of it at the top of the view.
struct RowPos {
    std::size_t line = 0;
    std::size_t row = 0;
    auto operator<=>(const RowPos&) const = default;
};

// Where drawing starts: the first line drawn and the y of its first row.
struct DrawStart {
    std::size_t line = 0;
    int y = 0;
};

// What the view is: its lines (at least one), the rows of each line (at
// least one, given by rowsOf), how many rows fit (at least one) and whether
// the view has any height yet.
struct ScrollShape {
    std::size_t lineCount = 1;
    std::size_t visibleRows = 1;
    bool sized = false;
    std::function<std::size_t(std::size_t line)> rowsOf;
};

// The position at the end: the last lines that fit whole; a last line taller
// than the view ends with its last rows in sight. Without height, the last
// line.
RowPos ScrollEnd(const ScrollShape& shape);

// pos, no further than end and on a row its line has.
RowPos ClampScroll(const ScrollShape& shape, RowPos pos, RowPos end);

// One step down or up from p: a row at a time through a line taller than the
// view, a line at a time elsewhere. Nothing beyond the first or last line.
RowPos StepScroll(const ScrollShape& shape, RowPos p, bool down);

// `lines` steps from `from` (down for positive), never past end; stops where
// a step no longer moves.
RowPos ScrollBy(const ScrollShape& shape, RowPos from, RowPos end, int lines);

// The scroll bar of a view at pos with its end at end. Units are lines; the
// rows of a last line taller than the view that do not fit count as one
// unit each, so that scrolling through them is scrolling away from the end.
ScrollSnapshot ScrollInfo(const ScrollShape& shape, RowPos pos, RowPos end);

// Where drawing starts for a view at pos, height pixels high, with rows of
// rowHeight pixels and topMargin above the first line. Short of the end the
// first line drawn is pos's; at the end the newest row sits on the bottom
// edge and the rows above fill the view up to its top (or everything is
// drawn from the top when it all fits).
DrawStart FirstDrawnRow(const ScrollShape& shape, RowPos pos, RowPos end, int height, int rowHeight,
                        int topMargin);

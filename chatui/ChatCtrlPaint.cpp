// Drawing the chat view: the rows on screen, with selection and web
// addresses marked.
//
// The view paints from a picture of what it showed last. When it moves by
// whole rows (a new line at the end, a scroll), the picture is moved by
// those pixels and only the rows that come into sight, and the rows of
// lines whose text changed, are drawn; anything else (a new size, a new
// selection, a new look, a refresh asked for from outside) draws every row.
#include <wx/dcclient.h>
#include <wx/dcmemory.h>
#include <wx/time.h>

#include <algorithm>
#include <climits>
#include <cstdlib>

#include "chatui/ChatCtrl.h"
#include "chatui/ChatRowText.h"
#include "chatui/WindowSystem.h"

void ChatCtrl::Refresh(bool eraseBackground, const wxRect* rect)
{
    canvasValid_ = false;
    wxWindow::Refresh(eraseBackground, rect);
}

void ChatCtrl::RefreshMoved()
{
    wxWindow::Refresh(false);
}

void ChatCtrl::RefreshSoon()
{
    // New text is shown at most the busy-view interval after the last
    // paint: a steady channel then paints a few dozen times a second, not
    // once a line.
    if (paintTimer_.IsRunning())
        return;
    const int interval = WindowSystem::BusyViewInterval();
    const wxLongLong since = wxGetLocalTimeMillis() - paintedAt_;
    if (since >= interval || since < 0)
        RefreshMoved();
    else
        paintTimer_.StartOnce(static_cast<int>(interval - since.GetLo()));
}

void ChatCtrl::DrawRows(wxDC& dc, DrawStart start, int bandTop, int bandBottom, size_t changedFrom)
{
    const wxSize size = GetClientSize();
    dc.SetBackgroundMode(wxBRUSHSTYLE_TRANSPARENT);
    dc.SetPen(*wxTRANSPARENT_PEN);
    const wxBrush background(GetBackgroundColour());
    if (bandTop < bandBottom) {
        dc.SetBrush(background);
        dc.DrawRectangle(0, bandTop, size.x, bandBottom - bandTop);
    }
    // Above the first line (the top margin): background, whatever moved there.
    if (start.y > 0) {
        dc.SetBrush(background);
        dc.DrawRectangle(0, 0, size.x, start.y);
    }
    const size_t count = store_.LineCount();
    const ChatPosition a = std::min(anchor_, caret_), b = std::max(anchor_, caret_);
    int y = start.y;
    for (size_t line = start.line; line < count && y < size.y; ++line) {
        const bool changed = line >= changedFrom;
        const size_t rows = RowsOf(line);
        if (!changed && (y >= bandBottom || y + static_cast<int>(rows) * rowHeight_ <= bandTop)) {
            y += static_cast<int>(rows) * rowHeight_;
            continue;
        }
        const ChatLineLayout& l = LayoutOf(line);
        size_t selFrom = 0, selTo = 0;
        if (HasSelection() && line >= a.line && line <= b.line) {
            selFrom = line == a.line ? l.CharAtByte(a.byte) : 0;
            selTo = line == b.line ? l.CharAtByte(b.byte) : l.text.size();
        }
        for (size_t row = 0; row < l.Rows(); ++row, y += rowHeight_) {
            if (y + rowHeight_ <= 0 || y >= size.y)
                continue;
            const bool inBand = y < bandBottom && y + rowHeight_ > bandTop;
            if (!changed && !inBand)
                continue;
            if (changed) {
                dc.SetPen(*wxTRANSPARENT_PEN);
                dc.SetBrush(background);
                dc.DrawRectangle(0, y, size.x, rowHeight_);
            }
            DrawChatRow(dc, fonts_, l, row, kChatLeftMargin, y, rowHeight_, selFrom, selTo);
            ++rowsDrawn_;
        }
    }
    // Below the last row (a cleared or short view): nothing but background.
    if (changedFrom < count && y < size.y) {
        dc.SetPen(*wxTRANSPARENT_PEN);
        dc.SetBrush(background);
        dc.DrawRectangle(0, y, size.x, size.y - y);
    }
}

void ChatCtrl::Render(wxDC& dc)
{
    const wxSize size = GetClientSize();
    DrawRows(dc, FirstDrawn(), 0, size.y, store_.LineCount());
}

int ChatCtrl::MovedBy(DrawStart from, DrawStart to)
{
    // Where the first line drawn before stands now, in whole rows.
    const size_t most = VisibleRows() + 2;
    long rows = 0;
    for (size_t line = std::min(from.line, to.line); line < std::max(from.line, to.line); ++line) {
        rows += static_cast<long>(RowsOf(line));
        if (static_cast<size_t>(rows) > most)
            return INT_MAX;
    }
    const long fromNow = from.line >= to.line ? to.y + rows * rowHeight_ : to.y - rows * rowHeight_;
    const long moved = fromNow - from.y;
    return std::labs(moved) >= GetClientSize().y ? INT_MAX : static_cast<int>(moved);
}

void ChatCtrl::OnPaint(wxPaintEvent&)
{
    wxPaintDC dc(this);
    refreshQueued_ = false;
    paintedAt_ = wxGetLocalTimeMillis();
    const wxSize size = GetClientSize();
    if (size.x <= 0 || size.y <= 0)
        return;
    if (!pictures_[0].IsOk() || pictures_[0].GetSize() != size) {
        for (int i = 0; i < 2; ++i) {
            pictureDCs_[i].SelectObject(wxNullBitmap);
            pictures_[i] = wxBitmap(size);
            pictureDCs_[i].SelectObject(pictures_[i]);
        }
        canvasValid_ = false;
    }
    const DrawStart start = FirstDrawn();
    const int moved = canvasValid_ ? MovedBy(canvasStart_, start) : INT_MAX;
    if (moved == INT_MAX) {
        Render(pictureDCs_[canvas_]);
    } else {
        int bandTop = 0, bandBottom = 0;
        if (moved != 0) {
            // The picture moved by whole rows: the rows that come into sight
            // are drawn afresh.
            const int other = 1 - canvas_;
            pictureDCs_[other].Blit(0, moved, size.x, size.y, &pictureDCs_[canvas_], 0, 0);
            canvas_ = other;
            bandTop = moved < 0 ? size.y + moved : 0;
            bandBottom = moved < 0 ? size.y : moved;
        }
        if (moved != 0 || changedFrom_ < store_.LineCount())
            DrawRows(pictureDCs_[canvas_], start, bandTop, bandBottom, changedFrom_);
    }
    canvasValid_ = true;
    canvasStart_ = start;
    changedFrom_ = SIZE_MAX;
    dc.Blit(0, 0, size.x, size.y, &pictureDCs_[canvas_], 0, 0);
}

wxBitmap ChatCtrl::Picture()
{
    const wxSize size = GetClientSize();
    wxBitmap copy(size);
    wxMemoryDC dc(copy);
    if (pictures_[0].IsOk())
        dc.Blit(0, 0, size.x, size.y, &pictureDCs_[canvas_], 0, 0);
    dc.SelectObject(wxNullBitmap);
    return copy;
}

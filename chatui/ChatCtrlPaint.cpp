// Drawing the chat view: the rows on screen, with selection and web
// addresses marked.
#include <wx/dcclient.h>

#include <algorithm>

#include "chatui/ChatCtrl.h"
#include "chatui/ChatRowText.h"

// Paints the view by walking lines from the place FirstDrawn gives down to the bottom edge, taking
// the rows from LayoutOf. The selection, kept in bytes with either end first, is sorted and turned
// into a character range line by line. OnPaint runs it with the window's paint dc.
void ChatCtrl::Render(wxDC& dc)
{
    const wxSize size = GetClientSize();
    dc.SetBackground(wxBrush(GetBackgroundColour()));
    dc.Clear();
    dc.SetBackgroundMode(wxBRUSHSTYLE_TRANSPARENT);
    const size_t count = store_.LineCount();
    const DrawStart start = FirstDrawn();
    const ChatPosition a = std::min(anchor_, caret_), b = std::max(anchor_, caret_);
    int y = start.y;
    for (size_t line = start.line; line < count && y < size.y; ++line) {
        const ChatLineLayout& l = LayoutOf(line);
        size_t selFrom = 0, selTo = 0;
        if (HasSelection() && line >= a.line && line <= b.line) {
            selFrom = line == a.line ? l.CharAtByte(a.byte) : 0;
            selTo = line == b.line ? l.CharAtByte(b.byte) : l.text.size();
        }
        for (size_t row = 0; row < l.Rows(); ++row, y += rowHeight_) {
            // Rows wholly above the top are skipped but still advance y, which keeps later rows in
            // place.
            if (y + rowHeight_ > 0 && y < size.y)
                DrawChatRow(dc, fonts_, l, row, kChatLeftMargin, y, rowHeight_, selFrom, selTo);
        }
    }
}

void ChatCtrl::OnPaint(wxPaintEvent&)
{
    wxPaintDC dc(this);
    refreshQueued_ = false;
    Render(dc);
}

// Drawing the chat view: the rows on screen, run by run, with selection and
// web addresses marked.
#include <wx/dcclient.h>
#include <wx/settings.h>

#include <algorithm>

#include "chatui/ChatColours.h"
#include "chatui/ChatCtrl.h"

namespace {

wxColour ToWx(ChatRgb c)
{
    return wxColour(c.r, c.g, c.b);
}

void DrawRow(wxDC& dc, ChatFonts& fonts, const ChatLineLayout& l, size_t row, int left, int top,
             int height, size_t selFrom, size_t selTo)
{
    // Drawing through the graphics context with cached fonts: a device
    // context makes a new graphics font for every font or colour change.
    wxGraphicsContext* gc = dc.GetGraphicsContext();
    const size_t rb = l.rowStart[row];
    const size_t re = l.RowEnd(row);
    const int rowLeft = l.x[rb];
    const wxColour highlight = wxSystemSettings::GetColour(wxSYS_COLOUR_HIGHLIGHT);
    const wxColour highlightText = wxSystemSettings::GetColour(wxSYS_COLOUR_HIGHLIGHTTEXT);
    size_t runIdx = 0;
    for (size_t pos = rb; pos < re;) {
        while (runIdx + 1 < l.runs.size() && l.runs[runIdx].endChar <= pos)
            ++runIdx;
        const ChatLineLayout::Run& run = l.runs[runIdx];
        size_t next = std::min(re, run.endChar);
        bool inAddress = false;
        for (const auto& [a, b] : l.addresses) {
            if (a > pos)
                next = std::min<size_t>(next, a);
            if (b > pos)
                next = std::min<size_t>(next, b);
            inAddress = inAddress || (pos >= a && pos < b);
        }
        if (selFrom > pos)
            next = std::min(next, selFrom);
        if (selTo > pos)
            next = std::min(next, selTo);
        const bool selected = pos >= selFrom && pos < selTo;

        const int x0 = left + l.x[pos] - rowLeft;
        const int w = l.x[next] - l.x[pos];
        if (selected || run.style.background != kChatBackground) {
            dc.SetPen(*wxTRANSPARENT_PEN);
            dc.SetBrush(wxBrush(selected ? highlight : ToWx(run.style.background)));
            dc.DrawRectangle(x0, top, w, height);
        }
        const uint8_t flags = run.style.flags | (inAddress ? kRunUnderline : 0);
        const wxString piece(l.text.data() + pos, next - pos);
        if (gc) {
            const wxColour hc = highlightText;
            const ChatRgb fg = selected ? ChatRgb{hc.Red(), hc.Green(), hc.Blue()} : run.style.text;
            gc->SetFont(fonts.GraphicsFont(flags, fg));
            gc->DrawText(piece, x0, top);
        } else {
            dc.SetFont(fonts.Get(flags));
            dc.SetTextForeground(selected ? highlightText : ToWx(run.style.text));
            dc.DrawText(piece, x0, top);
        }
        pos = next;
    }
}

}  // namespace

void ChatCtrl::Render(wxDC& dc)
{
    const wxSize size = GetClientSize();
    dc.SetBackground(*wxWHITE_BRUSH);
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
            if (y + rowHeight_ > 0 && y < size.y)
                DrawRow(dc, fonts_, l, row, kChatLeftMargin, y, rowHeight_, selFrom, selTo);
        }
    }
}

void ChatCtrl::OnPaint(wxPaintEvent&)
{
    wxPaintDC dc(this);
    refreshQueued_ = false;
    Render(dc);
}

// The portable row drawing: run by run through the toolkit, at the
// positions the line layout measured. Right-to-left text is ordered within
// a run only.
#include <wx/settings.h>

#include <algorithm>
#include <memory>

#include "chatui/ChatRowText.h"
#include "chatui/WxChatColours.h"

namespace {

// The toolkit's measuring context, which follows the screen's resolution.
class WxTextMeasure : public ChatTextMeasure {
public:
    WxTextMeasure() : measure_(wxGraphicsRenderer::GetDefaultRenderer()->CreateMeasuringContext()) {}

    // Measures the character alone, so the positions built from these widths take no account of
    // its neighbours.
    double Advance(const wxFont& font, wchar_t c) override
    {
        wxDouble w = 0, h = 0;
        measure_->SetFont(font, *wxBLACK);
        measure_->GetTextExtent(wxString(c), &w, &h);
        return w;
    }

    int Height(const wxFont& font) override
    {
        wxDouble w = 0, h = 0;
        measure_->SetFont(font, *wxBLACK);
        measure_->GetTextExtent("Xg|", &w, &h);
        // Rounds a fraction of a pixel up so that the row does not clip its text: 14.2 becomes 15.
        return static_cast<int>(h + 0.99);
    }

private:
    std::unique_ptr<wxGraphicsContext> measure_;
};

}  // namespace

// The view is not used: the measuring context comes from the default renderer.
std::unique_ptr<ChatTextMeasure> MakeChatTextMeasure(wxWindow*)
{
    return std::make_unique<WxTextMeasure>();
}

// Cuts the row into pieces that each have one style, one address state and one selection state,
// then draws each piece's background and its text on top. The runs must be in order and reach the
// row's end, because the end of the current run bounds each step forward.
void DrawChatRow(wxDC& dc, ChatFonts& fonts, const ChatLineLayout& l, size_t row, int left, int top,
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
        // The piece ends at the nearest boundary after pos. With a run over 0 to 20, an address at
        // 5 to 12 and a selection from 8 to 15, the pieces start at 0, 5, 8, 12 and 15.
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
        // Testing the first character is enough, as no piece crosses an edge of the selection.
        const bool selected = pos >= selFrom && pos < selTo;

        // The positions in x are the line's, so the row's first one is subtracted to start the row
        // at left.
        const int x0 = left + l.x[pos] - rowLeft;
        const int w = l.x[next] - l.x[pos];
        // The plain chat background is not painted here; the selection colour wins over a run's
        // own background.
        if (selected || run.style.background != kChatBackground) {
            dc.SetPen(*wxTRANSPARENT_PEN);
            dc.SetBrush(wxBrush(selected ? highlight : ToWxColour(run.style.background)));
            dc.DrawRectangle(x0, top, w, height);
        }
        const uint8_t flags = run.style.flags | (inAddress ? kRunUnderline : 0);
        const wxString piece(l.text.data() + pos, next - pos);
        // The graphics font carries its text colour, while the device context is given the colour
        // separately.
        if (gc) {
            const wxColour hc = highlightText;
            const ChatRgb fg = selected ? ChatRgb{hc.Red(), hc.Green(), hc.Blue()} : run.style.text;
            gc->SetFont(fonts.GraphicsFont(flags, fg));
            gc->DrawText(piece, x0, top);
        } else {
            dc.SetFont(fonts.Get(flags));
            dc.SetTextForeground(selected ? highlightText : ToWxColour(run.style.text));
            dc.DrawText(piece, x0, top);
        }
        pos = next;
    }
}

ChatRowHit HitChatRow(ChatFonts&, const ChatLineLayout& l, size_t row, int rowX)
{
    ChatRowHit hit;
    const size_t rb = l.rowStart[row], re = l.RowEnd(row);
    hit.caret = l.CharAtX(row, rowX);
    hit.onText = rowX >= 0 && rowX < l.x[re] - l.x[rb];
    // The character under the pointer, not the nearest caret place.
    hit.under = hit.caret;
    // The nearest caret place may be the far edge of the character pointed at. With characters ten
    // pixels wide, x 17 gives caret 2 at pixel 20, so the character under it is 1. The row's first
    // character is the lower bound.
    if (hit.under > rb && l.x[hit.under] - l.x[rb] > rowX)
        --hit.under;
    return hit;
}

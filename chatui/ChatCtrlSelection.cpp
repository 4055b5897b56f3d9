// What lies under the pointer in the chat view, and the selection: hit
// testing, web addresses, selecting with the mouse and keys, copying.
#include <wx/clipbrd.h>
#include <wx/settings.h>
#include <wx/utils.h>

#include <algorithm>
#include <cstdlib>

#include "base/TextBytes.h"
#include "base/WxTextBytes.h"
#include "chatui/ChatCtrl.h"
#include "chatui/ChatRowText.h"
#include "chatui/WebAddress.h"

// Walks the drawn rows from FirstDrawn downwards until one holds the point, so hits agree with
// what DrawRows paints. PositionAt and AddressAt both build on it. The store must hold at least
// one line, because the fallback at the end takes count - 1.
ChatCtrl::Hit ChatCtrl::HitTest(const wxPoint& pt)
{
    Hit hit;
    const size_t count = store_.LineCount();
    const int height = GetClientSize().y;
    // The same rows as drawn, a bottom-aligned end included.
    const DrawStart start = FirstDrawn();
    int y = start.y;
    // The first drawn line may start above the window. With y at -6, a point at -3 must give the
    // start of that line, not a character in its cut-off row, hence the 0.
    if (pt.y < std::max(y, 0)) {
        hit.line = start.line;
        return hit;
    }
    for (size_t line = start.line; line < count && y < height; ++line) {
        const ChatLineLayout& l = LayoutOf(line);
        for (size_t row = 0; row < l.Rows(); ++row, y += rowHeight_) {
            // Rows are tested by their bottom edge only, since higher rows were already passed.
            // With y starting at 1 and rows of 16 pixels, a point at 20 skips row 0 (ends at 17)
            // and hits row 1.
            if (pt.y >= y + rowHeight_)
                continue;
            const ChatRowHit at = HitChatRow(fonts_, l, row, pt.x - kChatLeftMargin);
            hit.line = line;
            hit.ch = at.caret;
            hit.under = at.under;
            hit.onText = at.onText;
            return hit;
        }
    }
    // No row held the point: the caret goes after the last character of the last line, and onText
    // stays false so that AddressAt finds nothing.
    hit.line = count - 1;
    hit.ch = hit.under = LayoutOf(hit.line).text.size();
    return hit;
}

ChatPosition ChatCtrl::PositionAt(const wxPoint& pt)
{
    const Hit hit = HitTest(pt);
    // The caret may stand after the last character, so byteOf needs an entry at text.size() too.
    return {hit.line, LayoutOf(hit.line).byteOf[hit.ch]};
}

std::string ChatCtrl::AddressAt(const wxPoint& pt)
{
    const Hit hit = HitTest(pt);
    if (!hit.onText)
        return {};
    const ChatLineLayout& l = LayoutOf(hit.line);
    // Uses the character under the point, not the nearest caret place, which can already lie past
    // the address's last character.
    const int a = l.AddressAt(hit.under);
    if (a < 0)
        return {};
    const std::string_view bytes = store_.LineText(hit.line);
    const size_t from = l.byteOf[l.addresses[a].first], to = l.byteOf[l.addresses[a].second];
    return DisplayUtf8(WebAddressToOpen(bytes.substr(from, to - from)));
}

void ChatCtrl::SetSelection(ChatPosition anchor, ChatPosition caret)
{
    // The line is clamped first, because the byte limit is the length of the line that results.
    // Anchor and caret keep their order; readers sort them with min and max.
    auto clamp = [this](ChatPosition p) {
        p.line = std::min(p.line, store_.LineCount() - 1);
        p.byte = std::min(p.byte, store_.LineText(p.line).size());
        return p;
    };
    anchor_ = clamp(anchor);
    caret_ = clamp(caret);
    // A full refresh is needed: rows kept from the last picture would still show the old
    // selection.
    Refresh();
}

void ChatCtrl::SelectAll()
{
    const size_t last = store_.LineCount() - 1;
    SetSelection({0, 0}, {last, store_.LineText(last).size()});
}

std::string ChatCtrl::GetSelectedText() const
{
    const ChatPosition a = std::min(anchor_, caret_), b = std::max(anchor_, caret_);
    std::string out;
    std::wstring chars;
    for (size_t line = a.line; line <= b.line; ++line) {
        if (line > a.line)
            out += '\n';
        const std::string_view bytes = store_.LineText(line);
        const size_t from = line == a.line ? a.byte : 0;
        const size_t to = line == b.line ? b.byte : bytes.size();
        // Per run, as the characters are laid out for the screen.
        for (size_t r = 0; r < store_.RunCount(line); ++r) {
            const ChatRun run = store_.Run(line, r);
            // Cuts the selection to this run. Bytes 4 to 10 over runs 0-6 and 6-15 give 4-6 and
            // then 6-10.
            const size_t s = std::max(from, run.begin), e = std::min(to, run.end);
            if (s >= e)
                continue;
            chars.clear();
            DisplayChars(bytes.substr(s, e - s), chars, nullptr, 0, ChatCharsFor::Copy);
            for (wchar_t c : chars)
                AppendUtf8(out, static_cast<uint32_t>(c));
        }
    }
    return out;
}

void ChatCtrl::CopySelection() const
{
    if (!HasSelection() || !wxTheClipboard->Open())
        return;
    const std::string text = GetSelectedText();
    // The clipboard takes ownership of the data object, so it must not be deleted here.
    wxTheClipboard->SetData(new wxTextDataObject(BytesToWx(text)));
    wxTheClipboard->Close();
}

void ChatCtrl::OfferPrimarySelection() const
{
    if (!HasSelection())
        return;
    const ChatPosition a = std::min(anchor_, caret_), b = std::max(anchor_, caret_);
    size_t bytes = 0;
    // Counts whole lines plus a line break each, even where only part is selected, and stops once
    // past the limit, so a huge selection is turned down before its text is built.
    for (size_t line = a.line; line <= b.line && bytes <= kMaxPrimaryBytes; ++line)
        bytes += store_.LineText(line).size() + 1;
    if (bytes > kMaxPrimaryBytes)
        return;
    // Only X11 has a primary selection; elsewhere this does nothing.
    wxTheClipboard->UsePrimarySelection(true);
    if (wxTheClipboard->Open()) {
        const std::string text = GetSelectedText();
        // A failed offer must not erase the memory of an earlier one, which
        // ReleasePrimarySelection still has to take back.
        offeredPrimary_ = wxTheClipboard->SetData(new wxTextDataObject(BytesToWx(text))) || offeredPrimary_;
        wxTheClipboard->Close();
    }
    // The clipboard object is shared, so the mode is switched back; otherwise CopySelection would
    // write to the primary selection.
    wxTheClipboard->UsePrimarySelection(false);
}

void ChatCtrl::ReleasePrimarySelection()
{
    if (!offeredPrimary_ || !wxTheClipboard)
        return;
    offeredPrimary_ = false;
    wxTheClipboard->UsePrimarySelection(true);
    wxTheClipboard->Clear();
    wxTheClipboard->UsePrimarySelection(false);
}

void ChatCtrl::OnLeftDown(wxMouseEvent& event)
{
    SetFocus();
    // A press on a web address opens it only if it turns out to be a click:
    // a drag from there selects, so that an address can be selected from
    // its first character.
    pressedAddress_ = AddressAt(event.GetPosition());
    pressedAt_ = event.GetPosition();
    const ChatPosition at = PositionAt(event.GetPosition());
    // With Shift held the old anchor stays, so the press extends the selection.
    if (!event.ShiftDown())
        anchor_ = at;
    caret_ = at;
    selecting_ = true;
    // Capture keeps motion and the release coming when the pointer leaves the window; OnLeftUp
    // gives it back.
    if (!HasCapture())
        CaptureMouse();
    Refresh();
}

void ChatCtrl::OnLeftDClick(wxMouseEvent& event)
{
    if (!AddressAt(event.GetPosition()).empty())
        return;
    const Hit hit = HitTest(event.GetPosition());
    const ChatLineLayout& l = LayoutOf(hit.line);
    // Only spaces end a word, so punctuation is included. In "ab cd" with the caret place at 4,
    // from moves to 3 and to moves to 5, selecting "cd".
    size_t from = std::min(hit.ch, l.text.size()), to = from;
    while (from > 0 && l.text[from - 1] != L' ')
        --from;
    while (to < l.text.size() && l.text[to] != L' ')
        ++to;
    SetSelection({hit.line, l.byteOf[from]}, {hit.line, l.byteOf[to]});
    OfferPrimarySelection();
}

void ChatCtrl::OnLeftUp(wxMouseEvent&)
{
    const bool wasSelecting = selecting_;
    selecting_ = false;
    if (HasCapture())
        ReleaseMouse();
    std::string address;
    // Taking the address out also empties the member, so one press opens it at most once.
    address.swap(pressedAddress_);
    if (!address.empty()) {
        // Small movements below the drag threshold may have selected something; a click on an
        // address leaves no selection.
        anchor_ = caret_;
        Refresh();
        wxLaunchDefaultBrowser(BytesToWx(address));
        return;
    }
    if (wasSelecting)
        OfferPrimarySelection();
}

void ChatCtrl::OnCaptureLost(wxMouseCaptureLostEvent&)
{
    selecting_ = false;
    // Without this, a later release could open an address whose press was interrupted. The
    // selection made so far stays.
    pressedAddress_.clear();
}

void ChatCtrl::OnMotion(wxMouseEvent& event)
{
    const wxPoint pt = event.GetPosition();
    if (selecting_ && event.LeftIsDown()) {
        // Moving further than the desktop's drag threshold makes a press on
        // an address a drag.
        const auto threshold = [this](wxSystemMetric m) {
            const int t = wxSystemSettings::GetMetric(m, this);
            // The metric is not positive where the system has no such setting. With 4, a move of 4
            // pixels is still a click and 5 is a drag.
            return t > 0 ? t : 4;
        };
        if (!pressedAddress_.empty() && (std::abs(pt.x - pressedAt_.x) > threshold(wxSYS_DRAG_X) ||
                                         std::abs(pt.y - pressedAt_.y) > threshold(wxSYS_DRAG_Y)))
            pressedAddress_.clear();
        // Scrolls one line per motion event outside the view, before the caret is set, so that
        // PositionAt sees the rows where they now stand.
        const bool scrolled = pt.y < 0 ? ScrollLines(-1) : pt.y >= GetClientSize().y ? ScrollLines(1) : false;
        if (scrolled)
            UserScrolled();
        caret_ = PositionAt(pt);
        Refresh();
    } else {
        const bool overAddress = !AddressAt(pt).empty();
        // The cursor is set only when the pointer enters or leaves an address, not at every
        // motion.
        if (overAddress != overAddress_) {
            overAddress_ = overAddress;
            SetCursor(wxCursor(overAddress ? wxCURSOR_HAND : wxCURSOR_IBEAM));
        }
    }
    if (event.Dragging())
        QueueRecheck();
}

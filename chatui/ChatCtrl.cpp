#include "chatui/ChatCtrl.h"

#include <wx/clipbrd.h>
#include <wx/dcclient.h>
#include <wx/dcmemory.h>
#include <wx/settings.h>
#include <wx/utils.h>

#include <algorithm>
#include <climits>

#include "app/WxTextBytes.h"
#include "chatui/ChatColours.h"
#include "chatui/WebAddress.h"

namespace {

constexpr int kLeftMargin = 3;
constexpr int kTopMargin = 1;
constexpr long kWindowStyle = wxVSCROLL | wxALWAYS_SHOW_SB | wxWANTS_CHARS | wxFULL_REPAINT_ON_RESIZE |
                              wxBORDER_THEME;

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

wxBEGIN_EVENT_TABLE(ChatCtrl, wxWindow)
    EVT_PAINT(ChatCtrl::OnPaint)
    EVT_SIZE(ChatCtrl::OnSize)
    EVT_IDLE(ChatCtrl::OnIdle)
    EVT_SCROLLWIN(ChatCtrl::OnScroll)
    EVT_MOUSEWHEEL(ChatCtrl::OnWheel)
    EVT_LEFT_DOWN(ChatCtrl::OnLeftDown)
    EVT_LEFT_DCLICK(ChatCtrl::OnLeftDClick)
    EVT_LEFT_UP(ChatCtrl::OnLeftUp)
    EVT_MOTION(ChatCtrl::OnMotion)
    EVT_MOUSE_CAPTURE_LOST(ChatCtrl::OnCaptureLost)
    EVT_MIDDLE_DOWN(ChatCtrl::OnMiddle)
    EVT_MIDDLE_DCLICK(ChatCtrl::OnMiddle)
    EVT_KEY_DOWN(ChatCtrl::OnKeyDown)
    EVT_CONTEXT_MENU(ChatCtrl::OnContextMenu)
    EVT_MENU(wxID_COPY, ChatCtrl::OnCopy)
    EVT_MENU(wxID_SELECTALL, ChatCtrl::OnSelectAll)
    EVT_MENU(ChatCtrl::kClearId, ChatCtrl::OnClear)
wxEND_EVENT_TABLE()

ChatCtrl::ChatCtrl(wxWindow* parent, wxWindowID id, const wxPoint& pos, const wxSize& size,
                   const wxString& name)
{
    SetBackgroundStyle(wxBG_STYLE_PAINT);
    Create(parent, id, pos, size, kWindowStyle, name);
    SetBackgroundColour(*wxWHITE);
    SetFont(ChatFonts::ChatFont());
    SetCursor(wxCursor(wxCURSOR_IBEAM));

    rowHeight_ = fonts_.RowHeight();
    rows_.assign(store_.LineCount(), 0);
    snapshot_ = ReadScrollInfo();
}

// --- appending ---

void ChatCtrl::AppendChatText(const std::string& text, const wxTextAttr& style, char resetCode,
                              FollowFrom followFrom, const std::function<void(const std::string&)>& onPiece)
{
    const wxColour c = style.HasTextColour() ? style.GetTextColour() : *wxBLACK;
    const ChatRgb caller{c.Red(), c.Green(), c.Blue()};
    const bool follow =
        ScrollAtEndOrUnsized(followFrom == FollowFrom::Snapshot ? snapshot_ : ReadScrollInfo());

    const size_t changed = store_.LineCount() - 1;
    ReadFormatCodes(text, resetCode, pieces_);
    for (const FormatPiece& p : pieces_) {
        ChatRunStyle rs;
        rs.text = p.style.text >= 0 ? kChatPalette[p.style.text] : caller;
        rs.background = p.style.background >= 0 ? kChatPalette[p.style.background] : kChatBackground;
        rs.flags = (p.style.bold ? kRunBold : 0) | (p.style.italic ? kRunItalic : 0) |
                   (p.style.underline ? kRunUnderline : 0);
        store_.Append(p.text, rs);
        if (onPiece)
            onPiece(std::string(p.text));
    }

    rows_[changed] = 0;
    layouts_.erase(changed);
    rows_.resize(store_.LineCount(), 0);
    scrollbarDirty_ = true;
    RefreshIfVisible(changed);
    if (follow)
        RequestScrollToEnd();
}

void ChatCtrl::RefreshIfVisible(size_t line)
{
    if (refreshQueued_ || line > firstLine_ + VisibleRows())
        return;
    refreshQueued_ = true;
    Refresh();
}

void ChatCtrl::Clear()
{
    store_.Clear();
    rows_.assign(store_.LineCount(), 0);
    layouts_.clear();
    firstLine_ = 0;
    lastMaxTop_ = 0;
    anchor_ = caret_ = {};
    selecting_ = false;
    snapshot_.position = snapshot_.maximum - static_cast<int>(snapshot_.page);
    UpdateScrollbar();
    Refresh();
}

// --- layout ---

int ChatCtrl::TextWidth() const
{
    return std::max(1, GetClientSize().x - 2 * kLeftMargin);
}

size_t ChatCtrl::VisibleRows() const
{
    return std::max(1, (GetClientSize().y - kTopMargin) / rowHeight_);
}

void ChatCtrl::InvalidateLayouts()
{
    layoutWidth_ = TextWidth();
    std::fill(rows_.begin(), rows_.end(), 0);
    layouts_.clear();
}

const ChatLineLayout& ChatCtrl::LayoutOf(size_t line)
{
    if (TextWidth() != layoutWidth_)
        InvalidateLayouts();
    auto it = layouts_.find(line);
    if (it != layouts_.end())
        return it->second;
    // Only the lines around the view are worth keeping.
    if (layouts_.size() >= 1024)
        layouts_.clear();
    ChatLineLayout& l = layouts_[line];
    LayoutChatLine(fonts_, store_, line, layoutWidth_, l);
    rows_[line] = static_cast<uint32_t>(l.Rows());
    return l;
}

size_t ChatCtrl::RowsOf(size_t line)
{
    if (TextWidth() != layoutWidth_)
        InvalidateLayouts();
    if (rows_[line] == 0)
        LayoutOf(line);
    return rows_[line];
}

size_t ChatCtrl::MaxTop()
{
    const size_t count = store_.LineCount();
    if (GetClientSize().y <= 0)
        return lastMaxTop_ = count;
    const size_t visible = VisibleRows();
    size_t rows = 0;
    size_t top = count;
    while (top > 0) {
        const size_t r = RowsOf(top - 1);
        if (top < count && rows + r > visible)
            break;
        rows += r;
        --top;
    }
    return lastMaxTop_ = top;
}

ChatCtrl::Hit ChatCtrl::HitTest(const wxPoint& pt)
{
    Hit hit;
    const size_t count = store_.LineCount();
    const int height = GetClientSize().y;
    int y = kTopMargin;
    if (pt.y < y) {
        hit.line = firstLine_;
        return hit;
    }
    for (size_t line = firstLine_; line < count && y < height; ++line) {
        const ChatLineLayout& l = LayoutOf(line);
        for (size_t row = 0; row < l.Rows(); ++row, y += rowHeight_) {
            if (pt.y >= y + rowHeight_)
                continue;
            const int rowX = pt.x - kLeftMargin;
            hit.line = line;
            hit.ch = l.CharAtX(row, rowX);
            const size_t rb = l.rowStart[row], re = l.RowEnd(row);
            hit.onText = rowX >= 0 && rowX < l.x[re] - l.x[rb];
            return hit;
        }
    }
    hit.line = count - 1;
    hit.ch = LayoutOf(hit.line).text.size();
    return hit;
}

ChatPosition ChatCtrl::PositionAt(const wxPoint& pt)
{
    const Hit hit = HitTest(pt);
    return {hit.line, LayoutOf(hit.line).byteOf[hit.ch]};
}

std::string ChatCtrl::AddressAt(const wxPoint& pt)
{
    const Hit hit = HitTest(pt);
    if (!hit.onText)
        return {};
    const ChatLineLayout& l = LayoutOf(hit.line);
    // The character under the pointer, not the nearest caret place.
    size_t under = hit.ch;
    const int rowLeftX = pt.x - kLeftMargin;
    size_t row = std::upper_bound(l.rowStart.begin(), l.rowStart.end(), under) - l.rowStart.begin() - 1;
    if (under > l.rowStart[row] && l.x[under] - l.x[l.rowStart[row]] > rowLeftX)
        --under;
    const int a = l.AddressAt(under);
    if (a < 0)
        return {};
    const std::string_view bytes = store_.LineText(hit.line);
    const size_t from = l.byteOf[l.addresses[a].first], to = l.byteOf[l.addresses[a].second];
    return DisplayUtf8(WebAddressToOpen(bytes.substr(from, to - from)));
}

// --- scrolling ---

ScrollSnapshot ChatCtrl::SetScrollSnapshot(const ScrollSnapshot& s)
{
    snapshot_ = s;
    return snapshot_;
}

ScrollSnapshot ChatCtrl::ReadScrollInfo()
{
    const size_t maxTop = MaxTop();
    const size_t count = store_.LineCount();
    ScrollSnapshot s;
    s.maximum = static_cast<int>(std::min<size_t>(count, INT_MAX));
    s.page = static_cast<unsigned>(std::min<size_t>(count - maxTop, INT_MAX));
    s.position = static_cast<int>(std::min<size_t>(firstLine_, INT_MAX));
    s.trackPosition = s.position;
    return s;
}

void ChatCtrl::RequestScrollToEnd()
{
    if (endRequested_)
        return;
    endRequested_ = true;
    CallAfter([this] {
        endRequested_ = false;
        ScrollToLine(LONG_MAX);
        if (scrollbarDirty_)
            UpdateScrollbar();
    });
}

void ChatCtrl::ScrollToLine(long line)
{
    const size_t maxTop = MaxTop();
    const size_t target = line < 0 ? 0 : std::min<size_t>(static_cast<size_t>(line), maxTop);
    if (target == firstLine_)
        return;
    firstLine_ = target;
    UpdateScrollbar();
    Refresh();
}

bool ChatCtrl::ScrollLines(int lines)
{
    const size_t before = firstLine_;
    ScrollToLine(static_cast<long>(firstLine_) + lines);
    return firstLine_ != before;
}

void ChatCtrl::UpdateScrollbar()
{
    scrollbarDirty_ = false;
    const ScrollSnapshot s = ReadScrollInfo();
    SetScrollbar(wxVERTICAL, s.position, static_cast<int>(s.page), s.maximum);
}

void ChatCtrl::QueueRecheck()
{
    if (recheckQueued_)
        return;
    recheckQueued_ = true;
    CallAfter(&ChatCtrl::Recheck);
}

void ChatCtrl::Recheck()
{
    recheckQueued_ = false;
    FollowAfterUserScroll();
}

void ChatCtrl::FollowAfterUserScroll()
{
    snapshot_ = ReadScrollInfo();
    if (ScrollAtEnd(snapshot_))
        RequestScrollToEnd();
}

void KeepChatAtBottom(ChatCtrl* ctrl, bool repaintNow)
{
    if (!ctrl)
        return;
    const ScrollSnapshot snap = ctrl->GetScrollSnapshot();
    if (!ScrollAtEnd(snap) && snap.page != 0) {
        const ScrollSnapshot live = ctrl->ReadScrollInfo();
        if (ScrollAtEndOrUnsized(live)) {
            ctrl->RequestScrollToEnd();
            ctrl->SetScrollSnapshot(live);
        }
    } else {
        ctrl->RequestScrollToEnd();
    }
    if (repaintNow) {
        ctrl->Update();
        ctrl->Refresh();
    }
}

// --- selection ---

void ChatCtrl::SetSelection(ChatPosition anchor, ChatPosition caret)
{
    auto clamp = [this](ChatPosition p) {
        p.line = std::min(p.line, store_.LineCount() - 1);
        p.byte = std::min(p.byte, store_.LineText(p.line).size());
        return p;
    };
    anchor_ = clamp(anchor);
    caret_ = clamp(caret);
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
        for (size_t r = 0; r < store_.RunCount(line); ++r) {
            const ChatRun run = store_.Run(line, r);
            const size_t s = std::max(from, run.begin), e = std::min(to, run.end);
            if (s >= e)
                continue;
            chars.clear();
            const bool utf8 = IsValidUtf8(bytes.substr(run.begin, run.end - run.begin));
            DisplayChars(bytes.substr(s, e - s), utf8, chars, nullptr, 0);
            out.append(WxToBytes(wxString(chars)));
        }
    }
    return out;
}

void ChatCtrl::CopySelection() const
{
    if (!HasSelection() || !wxTheClipboard->Open())
        return;
    const std::string text = GetSelectedText();
    wxTheClipboard->SetData(new wxTextDataObject(BytesToWx(text)));
    wxTheClipboard->Close();
}

std::unique_ptr<wxMenu> ChatCtrl::CreateChatMenu() const
{
    auto menu = std::make_unique<wxMenu>();
    menu->Append(wxID_CUT, "Cu&t");
    menu->Append(wxID_COPY, "&Copy");
    menu->Append(wxID_PASTE, "&Paste");
    menu->AppendSeparator();
    menu->Append(wxID_SELECTALL, "Select &All");
    menu->Append(kClearId, "Clear");
    // A read-only view: nothing to cut or paste into.
    menu->Enable(wxID_CUT, false);
    menu->Enable(wxID_PASTE, false);
    menu->Enable(wxID_COPY, HasSelection());
    return menu;
}

// --- drawing ---

void ChatCtrl::Render(wxDC& dc)
{
    const wxSize size = GetClientSize();
    dc.SetBackground(*wxWHITE_BRUSH);
    dc.Clear();
    dc.SetBackgroundMode(wxBRUSHSTYLE_TRANSPARENT);
    const size_t maxTop = MaxTop();
    if (firstLine_ > maxTop)
        firstLine_ = maxTop;
    const size_t count = store_.LineCount();
    if (firstLine_ >= count)
        return;

    int y = kTopMargin;
    // A last line taller than the view shows its end rather than its start.
    if (firstLine_ + 1 == count) {
        const int h = static_cast<int>(RowsOf(firstLine_)) * rowHeight_;
        if (h > size.y - kTopMargin)
            y = size.y - h;
    }
    const ChatPosition a = std::min(anchor_, caret_), b = std::max(anchor_, caret_);
    for (size_t line = firstLine_; line < count && y < size.y; ++line) {
        const ChatLineLayout& l = LayoutOf(line);
        size_t selFrom = 0, selTo = 0;
        if (HasSelection() && line >= a.line && line <= b.line) {
            selFrom = line == a.line ? l.CharAtByte(a.byte) : 0;
            selTo = line == b.line ? l.CharAtByte(b.byte) : l.text.size();
        }
        for (size_t row = 0; row < l.Rows(); ++row, y += rowHeight_) {
            if (y + rowHeight_ > 0 && y < size.y)
                DrawRow(dc, fonts_, l, row, kLeftMargin, y, rowHeight_, selFrom, selTo);
        }
    }
}

void ChatCtrl::OnPaint(wxPaintEvent&)
{
    wxPaintDC dc(this);
    refreshQueued_ = false;
    Render(dc);
}

// --- events ---

void ChatCtrl::OnSize(wxSizeEvent& event)
{
    // A view left at the end stays there; otherwise its first line stays.
    const bool atEnd = firstLine_ >= lastMaxTop_;
    const size_t maxTop = MaxTop();
    if (atEnd || firstLine_ > maxTop)
        firstLine_ = maxTop;
    UpdateScrollbar();
    Refresh();
    event.Skip();
}

void ChatCtrl::OnIdle(wxIdleEvent& event)
{
    if (scrollbarDirty_)
        UpdateScrollbar();
    event.Skip();
}

void ChatCtrl::OnScroll(wxScrollWinEvent& event)
{
    if (event.GetOrientation() != wxVERTICAL)
        return;
    const wxEventType type = event.GetEventType();
    const int page = std::max(1, static_cast<int>(ReadScrollInfo().page) - 1);
    if (type == wxEVT_SCROLLWIN_LINEUP)
        ScrollLines(-1);
    else if (type == wxEVT_SCROLLWIN_LINEDOWN)
        ScrollLines(1);
    else if (type == wxEVT_SCROLLWIN_PAGEUP)
        ScrollLines(-page);
    else if (type == wxEVT_SCROLLWIN_PAGEDOWN)
        ScrollLines(page);
    else if (type == wxEVT_SCROLLWIN_TOP)
        ScrollToLine(0);
    else if (type == wxEVT_SCROLLWIN_BOTTOM)
        ScrollToLine(LONG_MAX);
    else
        ScrollToLine(event.GetPosition());
    QueueRecheck();
}

void ChatCtrl::OnWheel(wxMouseEvent& event)
{
    // Horizontal wheels and the zero-length events that end a touchpad
    // gesture are not a vertical notch.
    if (event.GetWheelAxis() != wxMOUSE_WHEEL_VERTICAL || event.GetWheelRotation() == 0)
        return;
    ScrollLines(event.GetWheelRotation() > 0 ? -kWheelLines : kWheelLines);
    FollowAfterUserScroll();
}

void ChatCtrl::OnLeftDown(wxMouseEvent& event)
{
    SetFocus();
    const std::string address = AddressAt(event.GetPosition());
    if (!address.empty()) {
        wxLaunchDefaultBrowser(BytesToWx(address));
        return;
    }
    const ChatPosition at = PositionAt(event.GetPosition());
    if (!event.ShiftDown())
        anchor_ = at;
    caret_ = at;
    selecting_ = true;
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
    size_t from = std::min(hit.ch, l.text.size()), to = from;
    while (from > 0 && l.text[from - 1] != L' ')
        --from;
    while (to < l.text.size() && l.text[to] != L' ')
        ++to;
    SetSelection({hit.line, l.byteOf[from]}, {hit.line, l.byteOf[to]});
}

void ChatCtrl::OnLeftUp(wxMouseEvent&)
{
    selecting_ = false;
    if (HasCapture())
        ReleaseMouse();
}

void ChatCtrl::OnCaptureLost(wxMouseCaptureLostEvent&)
{
    selecting_ = false;
}

void ChatCtrl::OnMotion(wxMouseEvent& event)
{
    const wxPoint pt = event.GetPosition();
    if (selecting_ && event.LeftIsDown()) {
        if (pt.y < 0)
            ScrollLines(-1);
        else if (pt.y >= GetClientSize().y)
            ScrollLines(1);
        caret_ = PositionAt(pt);
        Refresh();
    } else {
        const bool overAddress = !AddressAt(pt).empty();
        if (overAddress != overAddress_) {
            overAddress_ = overAddress;
            SetCursor(wxCursor(overAddress ? wxCURSOR_HAND : wxCURSOR_IBEAM));
        }
    }
    if (event.Dragging())
        QueueRecheck();
}

void ChatCtrl::OnMiddle(wxMouseEvent&)
{
}

void ChatCtrl::OnKeyDown(wxKeyEvent& event)
{
    const int key = event.GetKeyCode();
    const bool ctrl = event.GetModifiers() == wxMOD_CONTROL;
    if (ctrl && (key == 'C' || key == WXK_INSERT)) {
        CopySelection();
        return;
    }
    if (ctrl && key == 'A') {
        SelectAll();
        return;
    }
    const int page = std::max(1, static_cast<int>(VisibleRows()) - 1);
    switch (key) {
    case WXK_UP: ScrollLines(-1); break;
    case WXK_DOWN: ScrollLines(1); break;
    case WXK_PAGEUP: ScrollLines(-page); break;
    case WXK_PAGEDOWN: ScrollLines(page); break;
    case WXK_HOME: ScrollToLine(0); break;
    case WXK_END: ScrollToLine(LONG_MAX); break;
    default: event.Skip(); return;
    }
    QueueRecheck();
}

void ChatCtrl::OnContextMenu(wxContextMenuEvent&)
{
    const std::unique_ptr<wxMenu> menu = CreateChatMenu();
    PopupMenu(menu.get());
}

void ChatCtrl::OnCopy(wxCommandEvent&)
{
    CopySelection();
}

void ChatCtrl::OnSelectAll(wxCommandEvent&)
{
    SelectAll();
}

void ChatCtrl::OnClear(wxCommandEvent&)
{
    Clear();
}

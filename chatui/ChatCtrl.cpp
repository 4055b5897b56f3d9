#include "chatui/ChatCtrl.h"

#include <wx/settings.h>
#include <wx/time.h>

#include <algorithm>
#include <array>
#include <climits>
#include <utility>

#include "base/WxFonts.h"
#include "chatui/FreedMemory.h"
#include "chatui/WindowSystem.h"
#include "chatui/WxChatColours.h"

namespace {

constexpr long kWindowStyle = wxVSCROLL | wxALWAYS_SHOW_SB | wxWANTS_CHARS | wxFULL_REPAINT_ON_RESIZE |
                              wxBORDER_THEME;
// Laid-out characters kept for lines around the view (about 12 bytes each).
constexpr size_t kMaxLayoutChars = 4 << 20;
// Below this a view's text is not worth a walk over the heap when it goes.
constexpr size_t kTrimAfterBytes = 4 << 20;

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
    : fonts_(this)
{
    SetBackgroundStyle(wxBG_STYLE_PAINT);
    Create(parent, id, pos, size, kWindowStyle, name);
    WindowSystem::UseClassicScrollbars(*this);
    SetBackgroundColour(ToWxColour(kChatBackground));
    SetFont(ChatFont());
    SetCursor(wxCursor(wxCURSOR_IBEAM));
    // Measured again now that the window exists: its resolution and font
    // options, not the screen's defaults.
    fonts_.Reset();
    Bind(wxEVT_SYS_COLOUR_CHANGED, &ChatCtrl::OnLookChanged, this);
    Bind(wxEVT_DPI_CHANGED, &ChatCtrl::OnLookChanged, this);
    scrollbarTimer_.SetOwner(this, kScrollbarTimerId);
    Bind(wxEVT_TIMER, [this](wxTimerEvent&) {
        if (scrollbarDirty_)
            UpdateScrollbar();
    }, kScrollbarTimerId);
    paintTimer_.SetOwner(this, kPaintTimerId);
    Bind(wxEVT_TIMER, [this](wxTimerEvent&) { RefreshMoved(); }, kPaintTimerId);

    rowHeight_ = fonts_.RowHeight();
    rows_.assign(store_.LineCount(), 0);
    snapshot_ = ReadScrollInfo();
    ++liveViews_;
}

ChatCtrl::~ChatCtrl()
{
    // A page that held a long conversation gives its memory back now, not
    // when the allocator next happens to trim.
    const bool big = store_.MemoryBytes() > kTrimAfterBytes;
    store_.Clear();
    ReleaseLayouts();
    if (big)
        ReleaseFreedMemory();
    // The primary selection is shared by the views, so the last one to go releases it.
    if (--liveViews_ == 0)
        ReleasePrimarySelection();
}

// --- appending ---

void ChatCtrl::AppendChatText(const std::string& text, ChatStyle style, char resetCode,
                              FollowFrom followFrom, const std::function<void(const std::string&)>& onPiece)
{
    const ChatRgb caller = StyleColour(style);
    bool follow = false;
    if (followFrom == FollowFrom::Snapshot) {
        follow = ScrollAtEndOrUnsized(snapshot_);
    } else if (endRequested_) {
        // Already on its way to the end; reading the view again would lay out
        // the growing last line once per piece.
        follow = true;
    } else if (!liveShortOfEnd_) {
        follow = ScrollAtEndOrUnsized(ReadScrollInfo());
        liveShortOfEnd_ = !follow;
    }

    const size_t changed = store_.LineCount() - 1;
    ReadFormatCodes(text, resetCode, pieces_);
    for (const FormatPiece& p : pieces_) {
        ChatRunStyle rs;
        rs.text = p.style.text >= 0 ? kChatPalette[p.style.text] : caller;
        rs.background = p.style.background >= 0 ? kChatPalette[p.style.background] : kChatBackground;
        if (p.style.reverse)
            std::swap(rs.text, rs.background);
        rs.flags = static_cast<uint8_t>((p.style.bold ? kRunBold : 0) | (p.style.italic ? kRunItalic : 0) |
                                        (p.style.underline ? kRunUnderline : 0) |
                                        (p.style.strike ? kRunStrike : 0) |
                                        (p.style.monospace ? kRunMonospace : 0));
        store_.Append(p.text, rs);
        if (onPiece)
            onPiece(std::string(p.text));
    }

    changedFrom_ = std::min(changedFrom_, changed);
    rows_[changed] = 0;
    if (auto it = layouts_.find(changed); it != layouts_.end()) {
        layoutChars_ -= it->second.text.size();
        layouts_.erase(it);
    }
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
    RefreshSoon();
}

void ChatCtrl::Clear()
{
    const bool big = store_.MemoryBytes() > kTrimAfterBytes;
    store_.Clear();
    ReleaseLayouts();
    // ReleaseLayouts has emptied rows_, and RowsOf needs an entry for each line the store still
    // has.
    rows_.assign(store_.LineCount(), 0);
    firstLine_ = firstRow_ = 0;
    atEnd_ = true;
    liveShortOfEnd_ = false;
    anchor_ = caret_ = {};
    selecting_ = false;
    // Maximum minus page is the position at the end, so the next append in Snapshot mode starts
    // from there.
    snapshot_.position = snapshot_.maximum - static_cast<int>(snapshot_.page);
    if (big)
        ReleaseFreedMemory();
    UpdateScrollbar();
    Refresh();
}

// --- layout ---

int ChatCtrl::TextWidth() const
{
    // At least 1, so that a window without a size still gives a usable wrapping width.
    return std::max(1, GetClientSize().x - 2 * kChatLeftMargin);
}

size_t ChatCtrl::VisibleRows() const
{
    // Counts whole rows: 109 pixels at 20 a row give 5. The minimum of 1 keeps the end calculation
    // and paging working in a tiny view.
    return std::max(1, (GetClientSize().y - kChatTopMargin) / rowHeight_);
}

void ChatCtrl::InvalidateLayouts()
{
    // Row counts depend on the width as much as the layouts do, so both are dropped and the new
    // width is recorded.
    layoutWidth_ = TextWidth();
    std::fill(rows_.begin(), rows_.end(), 0);
    layouts_.clear();
    layoutChars_ = 0;
}

void ChatCtrl::ReleaseLayouts()
{
    // Swapping with an empty container gives up the capacity too, which clear() may keep. rows_ is
    // left empty, so a view that lives on must refill it.
    std::vector<uint32_t>().swap(rows_);
    std::unordered_map<size_t, ChatLineLayout>().swap(layouts_);
    std::vector<FormatPiece>().swap(pieces_);
    layoutChars_ = 0;
}

// The reference lasts until the cache is next emptied, which another call to LayoutOf may do, so
// it must not be held across one.
const ChatLineLayout& ChatCtrl::LayoutOf(size_t line)
{
    if (TextWidth() != layoutWidth_)
        InvalidateLayouts();
    auto it = layouts_.find(line);
    if (it != layouts_.end())
        return it->second;
    // Only the lines around the view are worth keeping.
    if (layouts_.size() >= 1024 || layoutChars_ > kMaxLayoutChars) {
        // The whole cache goes at once, but rows_ keeps its counts, so RowsOf need not lay those
        // lines out again.
        layouts_.clear();
        layoutChars_ = 0;
    }
    ChatLineLayout& l = layouts_[line];
    LayoutChatLine(fonts_, store_, line, layoutWidth_, l);
    ++linesLaidOut_;
    layoutChars_ += l.text.size();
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

void ChatCtrl::FollowSize()
{
    // The client area also changes without a size event, when the scroll
    // bar first shows; every position is checked against the size it was
    // taken at.
    const wxSize now = GetClientSize();
    if (now == sizedAs_)
        return;
    // Stored before EndPos is called, because EndPos calls FollowSize again and would otherwise
    // recurse without end.
    sizedAs_ = now;
    liveShortOfEnd_ = false;
    // A view left at the end stays there; otherwise its first line stays.
    const RowPos end = EndPos();
    if (atEnd_ || Pos() > end) {
        firstLine_ = end.line;
        firstRow_ = end.row;
    }
    atEnd_ = Pos() >= end;
    scrollbarDirty_ = true;
    Refresh();
}

ScrollShape ChatCtrl::Shape()
{
    return {store_.LineCount(), VisibleRows(), GetClientSize().y > 0, [this](size_t line) { return RowsOf(line); }};
}

ChatCtrl::RowPos ChatCtrl::EndPos()
{
    FollowSize();
    return ScrollEnd(Shape());
}

ChatCtrl::DrawStart ChatCtrl::FirstDrawn()
{
    const RowPos end = EndPos();
    return FirstDrawnRow(Shape(), Pos(), end, GetClientSize().y, rowHeight_, kChatTopMargin);
}

// --- scrolling ---

ScrollSnapshot ChatCtrl::SetScrollSnapshot(const ScrollSnapshot& s)
{
    snapshot_ = s;
    return snapshot_;
}

ScrollSnapshot ChatCtrl::ReadScrollInfo()
{
    const RowPos end = EndPos();
    return ScrollInfo(Shape(), Pos(), end);
}

void ChatCtrl::RequestScrollToEnd()
{
    if (endRequested_)
        return;
    endRequested_ = true;
    CallAfter([this] {
        if (!endRequested_)
            return;  // the user has scrolled away since
        endRequested_ = false;
        MoveTo(EndPos(), true);
        snapshot_ = ReadScrollInfo();
        if (scrollbarDirty_)
            UpdateScrollbar(true);
    });
}

void ChatCtrl::MoveTo(RowPos pos, bool following)
{
    const RowPos end = EndPos();
    pos = ClampScroll(Shape(), pos, end);
    atEnd_ = pos >= end;
    liveShortOfEnd_ = false;
    if (pos == Pos())
        return;
    firstLine_ = pos.line;
    firstRow_ = pos.row;
    UpdateScrollbar(following);
    if (following)
        RefreshSoon();
    else
        RefreshMoved();
}

void ChatCtrl::ScrollToLine(long line)
{
    // Any line at or past the end's line means the end itself, so LONG_MAX serves as "go to the
    // bottom".
    const RowPos end = EndPos();
    if (line < 0)
        MoveTo({0, 0});
    else if (static_cast<size_t>(line) >= end.line)
        MoveTo(end);
    else
        MoveTo({static_cast<size_t>(line), 0});
}

ChatCtrl::RowPos ChatCtrl::Stepped(RowPos p, bool down)
{
    return StepScroll(Shape(), p, down);
}

bool ChatCtrl::ScrollLines(int lines)
{
    const RowPos before = Pos();
    const RowPos end = EndPos();
    MoveTo(ScrollBy(Shape(), before, end, lines));
    return Pos() != before;
}

void ChatCtrl::UpdateScrollbar(bool soon)
{
    // Following new text, the bar changes a few times a second at most: a
    // change repaints the windows around the view too (the toolkit draws
    // the bar in its parent's surface).
    const wxLongLong now = wxGetLocalTimeMillis();
    const int interval = 6 * WindowSystem::BusyViewInterval();
    if (soon && now - scrollbarAt_ < interval && now >= scrollbarAt_) {
        scrollbarDirty_ = true;
        if (!scrollbarTimer_.IsRunning())
            scrollbarTimer_.StartOnce(static_cast<int>((interval - (now - scrollbarAt_)).GetLo()) + 1);
        return;
    }
    scrollbarAt_ = now;
    scrollbarDirty_ = false;
    const ScrollSnapshot s = ReadScrollInfo();
    // In a long busy channel one more line seldom moves the thumb by a
    // pixel, so the bar changes only when its thumb would be drawn
    // elsewhere. Its units stay the view's own; a thumb dragged meanwhile
    // is at most a pixel's worth of lines off.
    const long track = std::max(1, GetClientSize().y);
    const auto pixel = [&](long units) { return s.maximum > 0 ? units * track / s.maximum : 0; };
    const std::array<long, 3> shown = {pixel(s.position), pixel(s.position + static_cast<long>(s.page)),
                                       s.maximum > track ? track : s.maximum};
    if (shown == scrollbarShown_ && s.page == scrollbarPage_)
        return;
    scrollbarShown_ = shown;
    scrollbarPage_ = s.page;
    SetScrollbar(wxVERTICAL, s.position, static_cast<int>(s.page), s.maximum);
}

void ChatCtrl::UserScrolled()
{
    // A pending scroll to the end was asked for when the user was at the
    // end; having scrolled away since, he keeps his place.
    if (Pos() < EndPos())
        endRequested_ = false;
}

void ChatCtrl::QueueRecheck()
{
    if (recheckQueued_)
        return;
    // Several scroll events before the call runs share one check.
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
    // The saved state now reflects the user's own scrolling: back at the end, the view follows new
    // text again; elsewhere, it keeps its place.
    snapshot_ = ReadScrollInfo();
    if (ScrollAtEnd(snapshot_))
        RequestScrollToEnd();
}

void KeepChatAtBottom(ChatCtrl* ctrl, bool repaintNow)
{
    if (!ctrl)
        return;
    const ScrollSnapshot snap = ctrl->GetScrollSnapshot();
    // A snapshot at the end, or one taken with no height (page 0), is enough to ask for the end.
    // Otherwise the live state decides, and it replaces the snapshot if it is at the end or has no
    // size.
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

// --- events ---

void ChatCtrl::OnSize(wxSizeEvent& event)
{
    // Runs first so that the scroll bar is computed from the position already adjusted to the new
    // size.
    FollowSize();
    UpdateScrollbar();
    event.Skip();
}

void ChatCtrl::OnLookChanged(wxEvent& event)
{
    // The theme, the fonts or the resolution changed: every shaped row and
    // every measured width is stale.
    fonts_.Reset();
    rowHeight_ = fonts_.RowHeight();
    InvalidateLayouts();
    sizedAs_ = {};
    FollowSize();
    UpdateScrollbar();
    Refresh();
    event.Skip();
}

void ChatCtrl::OnIdle(wxIdleEvent& event)
{
    if (!ownSurface_)
        ownSurface_ = WindowSystem::PaintOnItsOwn(*this);
    if (scrollbarDirty_)
        UpdateScrollbar(true);
    event.Skip();
}

void ChatCtrl::OnScroll(wxScrollWinEvent& event)
{
    if (event.GetOrientation() != wxVERTICAL)
        return;
    const wxEventType type = event.GetEventType();
    // One row less than the view, so a row of context remains: 20 visible rows page by 19.
    const int page = std::max(1, static_cast<int>(VisibleRows()) - 1);
    if (type == wxEVT_SCROLLWIN_LINEUP) {
        ScrollLines(-1);
    } else if (type == wxEVT_SCROLLWIN_LINEDOWN) {
        ScrollLines(1);
    } else if (type == wxEVT_SCROLLWIN_PAGEUP) {
        ScrollLines(-page);
    } else if (type == wxEVT_SCROLLWIN_PAGEDOWN) {
        ScrollLines(page);
    } else if (type == wxEVT_SCROLLWIN_TOP) {
        ScrollToLine(0);
    } else if (type == wxEVT_SCROLLWIN_BOTTOM) {
        ScrollToLine(LONG_MAX);
    } else {
        // The thumb counts in the units of ReadScrollInfo.
        const size_t last = store_.LineCount() - 1;
        const size_t unit = static_cast<size_t>(std::max(0, event.GetPosition()));
        MoveTo(unit >= last ? RowPos{last, unit - last} : RowPos{unit, 0});
    }
    UserScrolled();
    QueueRecheck();
}

void ChatCtrl::OnWheel(wxMouseEvent& event)
{
    // Horizontal wheels and the zero-length events that end a touchpad
    // gesture are not a vertical notch.
    if (event.GetWheelAxis() != wxMOUSE_WHEEL_VERTICAL || event.GetWheelRotation() == 0)
        return;
    // The direction alone counts; the size of the rotation does not change the distance.
    ScrollLines(event.GetWheelRotation() > 0 ? -kWheelLines : kWheelLines);
    UserScrolled();
    FollowAfterUserScroll();
}

// Takes the click without skipping it, so no default handling follows.
void ChatCtrl::OnMiddle(wxMouseEvent&)
{
}

void ChatCtrl::OnKeyDown(wxKeyEvent& event)
{
    const int key = event.GetKeyCode();
    // An exact match: Ctrl+Shift+C is not a copy here and is passed on.
    const bool ctrl = event.GetModifiers() == wxMOD_CONTROL;
    if (ctrl && (key == 'C' || key == WXK_INSERT)) {
        CopySelection();
        return;
    }
    if (ctrl && key == 'A') {
        SelectAll();
        OfferPrimarySelection();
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
    // Returns before UserScrolled, so other keys leave a pending jump to the end alone.
    default: event.Skip(); return;
    }
    UserScrolled();
    QueueRecheck();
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
    // The menu is built for each popup, so Copy reflects the selection at that moment.
    menu->Enable(wxID_COPY, HasSelection());
    return menu;
}

void ChatCtrl::OnContextMenu(wxContextMenuEvent&)
{
    // Kept in a local because PopupMenu does not take ownership; the menu is deleted once it has
    // closed.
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
    OfferPrimarySelection();
}

void ChatCtrl::OnClear(wxCommandEvent&)
{
    Clear();
}

void FollowEndAfterResize(ChatCtrl* ctrl)
{
    if (ScrollAtEndOrUnsized(ctrl->ReadScrollInfo()))
        ctrl->RequestScrollToEnd();
}

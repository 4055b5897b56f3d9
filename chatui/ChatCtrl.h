#pragma once
// The chat text view of every chat window: a read-only view of styled chat
// lines, drawn by itself, that lays out only the lines on screen and
// scrolls by whole lines.
//
// The scroll-follow rule: new text moves the view to the end only when the
// user was looking at the end. The view keeps a scroll snapshot of where the
// user last left it (refreshed after the user scrolls with keys, scroll bar,
// wheel or a drag, by "Clear" and by KeepChatAtBottom); appending never moves
// the first visible line by itself. Scrolls to the end are requested and run
// after the current event, unless the user has scrolled away meanwhile.
//
// Positions are whole lines; only a line taller than the view is scrolled
// through row by row. At the end the newest row sits on the bottom edge.
//
// The class is spread over three files: ChatCtrl.cpp (text, layout caches,
// scrolling, keys and menu), ChatCtrlPaint.cpp (drawing) and
// ChatCtrlSelection.cpp (hit testing, selection, copying, the mouse); how
// one row is shaped and drawn is in ChatRowText.h.
#include <wx/bitmap.h>
#include <wx/dcmemory.h>
#include <wx/menu.h>
#include <wx/textctrl.h>
#include <wx/timer.h>
#include <wx/window.h>

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "chat/ChatStyle.h"
#include "chatui/ChatLineLayout.h"
#include "chatui/ChatLineStore.h"
#include "chatui/ChatScroll.h"
#include "chatui/FormatCodes.h"
#include "chatui/ScrollSnapshot.h"

inline constexpr int kChatLeftMargin = 3;
inline constexpr int kChatTopMargin = 1;

// A place in the text: line index and byte offset into that line.
struct ChatPosition {
    size_t line = 0;
    size_t byte = 0;
    auto operator<=>(const ChatPosition&) const = default;
};

class ChatCtrl : public wxWindow {
public:
    static constexpr int kClearId = 1001;
    static constexpr int kWheelLines = 5;

    // Where AppendChatText takes its decision to follow the end from.
    enum class FollowFrom { LiveView, Snapshot };

    ChatCtrl(wxWindow* parent, wxWindowID id, const wxPoint& pos, const wxSize& size,
             const wxString& name);
    ~ChatCtrl() override;

    // Writes `text` at the end, turning its format codes into styled runs.
    // The line's starting colour is the colour of `style`, on white, in the
    // chat font. `onPiece` (may be empty) sees each
    // written piece, codes removed, in order.
    void AppendChatText(const std::string& text, ChatStyle style, char resetCode,
                        FollowFrom followFrom,
                        const std::function<void(const std::string&)>& onPiece = {});

    // --- scrolling ---
    ScrollSnapshot GetScrollSnapshot() const { return snapshot_; }
    ScrollSnapshot SetScrollSnapshot(const ScrollSnapshot& s);
    // The view's current state, brought up to date with the text.
    ScrollSnapshot ReadScrollInfo();
    // Scrolls to the end once the current event is over (requests coalesce);
    // a user scroll away from the end before then cancels it. Once there,
    // the snapshot records the end, so that new text follows.
    void RequestScrollToEnd();
    bool ScrollToEndPending() const { return endRequested_; }
    // Moves the first visible line (clamped to the valid range); no re-check.
    void ScrollToLine(long line);
    bool ScrollLines(int lines) override;
    size_t FirstVisibleLine() const { return firstLine_; }
    // Row of the first visible line at the top (not 0 only inside a line
    // taller than the view).
    size_t FirstVisibleRow() const { return firstRow_; }
    // Height of one wrapped row in pixels.
    int RowHeight() const { return rowHeight_; }
    // Lines laid out so far (layouts are the costly step; tests count them).
    size_t LinesLaidOut() const { return linesLaidOut_; }

    // --- text ---
    const ChatLineStore& Store() const { return store_; }
    // Empties the view and gives the memory it held back; the next text
    // follows the end.
    void Clear();

    // --- selection ---
    void SetSelection(ChatPosition anchor, ChatPosition caret);
    void SelectAll();
    bool HasSelection() const { return anchor_ != caret_; }
    // The selected characters as shown, as UTF-8; lines joined with "\n".
    std::string GetSelectedText() const;
    void CopySelection() const;
    // Makes the selection X11's primary selection (middle-click paste).
    void OfferPrimarySelection() const;

    // The chat menu, with its items enabled for the current state.
    std::unique_ptr<wxMenu> CreateChatMenu() const;

    // Draws the visible lines onto `dc` (client coordinates).
    void Render(wxDC& dc);
    // Repaints every row at the next paint.
    void Refresh(bool eraseBackground = true, const wxRect* rect = nullptr) override;
    // Rows drawn since the view was created (tests and benchmarks count them).
    size_t RowsDrawn() const { return rowsDrawn_; }
    // A copy of what the last paint put on screen.
    wxBitmap Picture();

    // The web address under a client point, ready to open; empty if none.
    std::string AddressAt(const wxPoint& pt);
    // The text position under a client point.
    ChatPosition PositionAt(const wxPoint& pt);

private:
    // The toolkit's clipboard frees only the data of its main selection when
    // it goes: the last view takes back what the views offered as primary.
    static void ReleasePrimarySelection();
    static inline int liveViews_ = 0;
    static inline bool offeredPrimary_ = false;
    // Larger selections are copied only on request, never offered.
    static constexpr size_t kMaxPrimaryBytes = 1 << 20;

    struct Hit {
        size_t line = 0;
        size_t ch = 0;     // nearest caret place
        size_t under = 0;  // character under the point
        bool onText = false;
    };
    using RowPos = ::RowPos;
    using DrawStart = ::DrawStart;

    const ChatLineLayout& LayoutOf(size_t line);
    size_t RowsOf(size_t line);
    RowPos Pos() const { return {firstLine_, firstRow_}; }
    RowPos EndPos();
    // The view as the scroll arithmetic sees it (ChatScroll.h).
    ScrollShape Shape();
    void FollowSize();
    DrawStart FirstDrawn();
    size_t VisibleRows() const;
    int TextWidth() const;
    Hit HitTest(const wxPoint& pt);
    void InvalidateLayouts();
    void ReleaseLayouts();
    // `following`: moved after new text, not by the user.
    void MoveTo(RowPos pos, bool following = false);
    RowPos Stepped(RowPos p, bool down);
    void UserScrolled();
    void QueueRecheck();
    void Recheck();
    void FollowAfterUserScroll();
    // `soon`: within a few busy-view intervals rather than at once.
    void UpdateScrollbar(bool soon = false);
    void RefreshIfVisible(size_t line);
    // Repaints after the view moved or lines changed: the picture of the
    // last paint is moved and only what is new is drawn.
    void RefreshMoved();
    // RefreshMoved for new text: soon, but no sooner than the busy-view
    // interval after the last paint.
    void RefreshSoon();
    // Draws the rows of `start`'s view that meet [bandTop, bandBottom) and
    // every row of the lines from `changedFrom` on.
    void DrawRows(wxDC& dc, DrawStart start, int bandTop, int bandBottom, size_t changedFrom);
    // How many pixels the rows moved down from `from` to `to` (INT_MAX:
    // too far to reuse anything).
    int MovedBy(DrawStart from, DrawStart to);

    void OnPaint(wxPaintEvent& event);
    void OnSize(wxSizeEvent& event);
    void OnIdle(wxIdleEvent& event);
    void OnLookChanged(wxEvent& event);
    void OnScroll(wxScrollWinEvent& event);
    void OnWheel(wxMouseEvent& event);
    void OnLeftDown(wxMouseEvent& event);
    void OnLeftDClick(wxMouseEvent& event);
    void OnLeftUp(wxMouseEvent& event);
    void OnMotion(wxMouseEvent& event);
    void OnCaptureLost(wxMouseCaptureLostEvent& event);
    void OnMiddle(wxMouseEvent& event);
    void OnKeyDown(wxKeyEvent& event);
    void OnContextMenu(wxContextMenuEvent& event);
    void OnCopy(wxCommandEvent& event);
    void OnSelectAll(wxCommandEvent& event);
    void OnClear(wxCommandEvent& event);

    ChatLineStore store_;
    ChatFonts fonts_;
    ScrollSnapshot snapshot_;
    std::vector<FormatPiece> pieces_;

    // Layout caches for the current width: rows per line (0 = unknown) and
    // the full layout of recently shown lines, bounded by their characters.
    std::vector<uint32_t> rows_;
    std::unordered_map<size_t, ChatLineLayout> layouts_;
    size_t layoutChars_ = 0;
    size_t linesLaidOut_ = 0;
    int layoutWidth_ = -1;
    int rowHeight_ = 1;

    size_t firstLine_ = 0;
    size_t firstRow_ = 0;
    // The view was at the end when it last moved or was sized; a new size
    // keeps it there.
    bool atEnd_ = true;
    wxSize sizedAs_;
    bool endRequested_ = false;
    // A live read found the view short of the end; appends cannot bring it
    // there, so until it moves or resizes, appends need not read again.
    bool liveShortOfEnd_ = false;
    bool recheckQueued_ = false;
    bool scrollbarDirty_ = true;
    // Where the scroll bar's thumb was last drawn, in pixels of its track,
    // and its page in lines.
    std::array<long, 3> scrollbarShown_{-1, -1, -1};
    unsigned scrollbarPage_ = 0;
    wxLongLong scrollbarAt_ = 0;
    wxTimer scrollbarTimer_;
    wxLongLong paintedAt_ = 0;
    wxTimer paintTimer_;
    static constexpr int kScrollbarTimerId = 1;
    static constexpr int kPaintTimerId = 2;
    bool refreshQueued_ = false;

    // The picture of the last paint, the view it shows, and the first line
    // whose text changed since.
    // Two pictures, each kept selected in a drawing context of its own (a
    // new context costs the toolkit's style look-ups); `canvas_` is the
    // current one.
    std::array<wxBitmap, 2> pictures_;
    std::array<wxMemoryDC, 2> pictureDCs_;
    int canvas_ = 0;
    bool canvasValid_ = false;
    bool ownSurface_ = false;
    DrawStart canvasStart_;
    size_t changedFrom_ = SIZE_MAX;
    size_t rowsDrawn_ = 0;

    ChatPosition anchor_, caret_;
    bool selecting_ = false;
    bool overAddress_ = false;
    // The web address the left button went down on, until the press turns
    // out to be a drag; and where it went down.
    std::string pressedAddress_;
    wxPoint pressedAt_;

    wxDECLARE_EVENT_TABLE();
};

// Keeps a view that the user left at the end at the end after its size
// changed; `repaintNow` also repaints it at once.
void KeepChatAtBottom(ChatCtrl* ctrl, bool repaintNow = false);

// The resize rule of the status and private windows: a view at the end (or
// without room yet) is scrolled to the end after the new size is applied.
void FollowEndAfterResize(ChatCtrl* ctrl);

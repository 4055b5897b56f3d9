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
// after the current event.
#include <wx/bitmap.h>
#include <wx/menu.h>
#include <wx/textctrl.h>
#include <wx/window.h>

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "chatui/ChatLineLayout.h"
#include "chatui/ChatLineStore.h"
#include "chatui/FormatCodes.h"
#include "chatui/ScrollSnapshot.h"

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

    // Writes `text` at the end, turning its format codes into styled runs.
    // The line's starting colour is the text colour of `style` (black when
    // unset), on white, in the chat font. `onPiece` (may be empty) sees each
    // written piece, codes removed, in order.
    void AppendChatText(const std::string& text, const wxTextAttr& style, char resetCode,
                        FollowFrom followFrom,
                        const std::function<void(const std::string&)>& onPiece = {});

    // --- scrolling ---
    ScrollSnapshot GetScrollSnapshot() const { return snapshot_; }
    ScrollSnapshot SetScrollSnapshot(const ScrollSnapshot& s);
    // The view's current state, brought up to date with the text.
    ScrollSnapshot ReadScrollInfo();
    // Scrolls to the end once the current event is over (requests coalesce).
    void RequestScrollToEnd();
    // Moves the first visible line (clamped to the valid range); no re-check.
    void ScrollToLine(long line);
    bool ScrollLines(int lines) override;
    size_t FirstVisibleLine() const { return firstLine_; }
    // Height of one wrapped row in pixels.
    int RowHeight() const { return rowHeight_; }

    // --- text ---
    const ChatLineStore& Store() const { return store_; }
    // Empties the view; the next text follows the end.
    void Clear();

    // --- selection ---
    void SetSelection(ChatPosition anchor, ChatPosition caret);
    void SelectAll();
    bool HasSelection() const { return anchor_ != caret_; }
    // The selected characters as shown, as UTF-8; lines joined with "\n".
    std::string GetSelectedText() const;
    void CopySelection() const;

    // The chat menu, with its items enabled for the current state.
    std::unique_ptr<wxMenu> CreateChatMenu() const;

    // Draws the visible lines onto `dc` (client coordinates).
    void Render(wxDC& dc);

    // The web address under a client point, ready to open; empty if none.
    std::string AddressAt(const wxPoint& pt);
    // The text position under a client point.
    ChatPosition PositionAt(const wxPoint& pt);

private:
    struct Hit {
        size_t line = 0;
        size_t ch = 0;
        bool onText = false;
    };

    const ChatLineLayout& LayoutOf(size_t line);
    size_t RowsOf(size_t line);
    size_t MaxTop();
    size_t VisibleRows() const;
    int TextWidth() const;
    Hit HitTest(const wxPoint& pt);
    void InvalidateLayouts();
    void QueueRecheck();
    void Recheck();
    void FollowAfterUserScroll();
    void UpdateScrollbar();
    void RefreshIfVisible(size_t line);

    void OnPaint(wxPaintEvent& event);
    void OnSize(wxSizeEvent& event);
    void OnIdle(wxIdleEvent& event);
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
    // the full layout of recently shown lines.
    std::vector<uint32_t> rows_;
    std::unordered_map<size_t, ChatLineLayout> layouts_;
    int layoutWidth_ = -1;
    int rowHeight_ = 1;

    size_t firstLine_ = 0;
    size_t lastMaxTop_ = 0;
    bool endRequested_ = false;
    bool recheckQueued_ = false;
    bool scrollbarDirty_ = true;
    bool refreshQueued_ = false;

    ChatPosition anchor_, caret_;
    bool selecting_ = false;
    bool overAddress_ = false;

    wxDECLARE_EVENT_TABLE();
};

// Keeps a view that the user left at the end at the end after its size
// changed; `repaintNow` also repaints it at once.
void KeepChatAtBottom(ChatCtrl* ctrl, bool repaintNow = false);

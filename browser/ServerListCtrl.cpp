/*
 * Shows the directory's servers in a virtual list, fetching cell text and images when the toolkit
 * asks for an item. An item number becomes a directory row through the order, if one is set, and
 * the row then leads to the record. Growing counts pass through SetRowCount, which either applies
 * them or parks them in pendingCount_ until the timer fires. The deleting methods and ShowItems
 * settle or drop that parked count first, and quiet_ hides the selection events that moving the
 * selection would cause.
 */
#include "ServerListCtrl.h"

#include <algorithm>

#include "base/WxFonts.h"
#include "base/WxTextBytes.h"
#include "browser/ServerDirectory.h"
#include "browser/ServerListOrder.h"
#include "browser/ServerListRows.h"
#include "browser/ServerViewText.h"

ServerListCtrl::ServerListCtrl(wxWindow* parent, wxWindowID id, const wxPoint& pos, const wxSize& size)
    : wxListCtrl(parent, id, pos, size, wxLC_REPORT | wxLC_SINGLE_SEL | wxLC_VIRTUAL, wxDefaultValidator,
                 "ServerList"),
      countTimer_([this] { ShowRowCountNow(); })
{
    // Inserted at position 0 each, so they show in the reverse order.
    InsertColumn(0, "Ping", wxLIST_FORMAT_LEFT, FromDIP(38));
    InsertColumn(0, "Players", wxLIST_FORMAT_LEFT, FromDIP(56));
    InsertColumn(0, "World", wxLIST_FORMAT_LEFT, FromDIP(197));
    InsertColumn(0, "Mode", wxLIST_FORMAT_LEFT, FromDIP(219));
    InsertColumn(0, "Server", wxLIST_FORMAT_LEFT, FromDIP(177));
    SetFont(ListFont());
    SetItemCount(0);
    // A handler that does not skip an event ends its processing, so while quiet_ is set the parent
    // windows do not hear of the selection change.
    auto quietly = [this](wxListEvent& e) {
        if (!quiet_)
            e.Skip();
    };
    Bind(wxEVT_LIST_ITEM_SELECTED, quietly);
    Bind(wxEVT_LIST_ITEM_DESELECTED, quietly);
    DrawServerRowsOurselves(*this);
}

// The pointer is kept and read whenever cells are drawn, so the directory must stay alive until
// another one or null is set.
void ServerListCtrl::ShowDirectory(const ServerDirectory* directory)
{
    directory_ = directory;
    Refresh();
}

void ServerListCtrl::SetCountNow(long count)
{
    // Dropped even when the count turns out unchanged; otherwise an older waiting count could
    // still replace this one.
    pendingCount_ = -1;
    countTimer_.Stop();
    const long shown = GetItemCount();
    if (count == shown)
        return;
    // The list keeps its scroll position when the count shrinks, which can
    // leave it past the new end: blank lines at the top, the rows that are
    // left out of sight. The top row moves up as far as needed to keep the
    // page full.
    [[maybe_unused]] const long top = count < shown ? GetTopItem() : 0;
    SetItemCount(count);
    lastCountChange_ = std::chrono::steady_clock::now();
    if (count < shown) {
#ifndef __WXMSW__
        // (The native list of Windows keeps its page full by itself.)
        const long fits = std::max(0L, count - std::max(1, GetCountPerPage()));
        // Example: 100 items shrink to 30 with 20 to a page and item 70 on top. fits is 10, so the
        // list scrolls to item 10 and items 10 to 29 fill the page.
        Scroll(-1, static_cast<int>(std::min(top, fits)));
#endif
        Refresh();
    }
}

void ServerListCtrl::SetRowCount(long count)
{
    const long shown = GetItemCount();
    // With 20 lines to a page and item 30 on top, a list of 50 items has its end on screen.
    const bool endOnScreen = shown <= GetTopItem() + GetCountPerPage();
    const auto sinceLast = std::chrono::steady_clock::now() - lastCountChange_;
    if (count < shown || endOnScreen || sinceLast >= std::chrono::milliseconds(kRowCountDelayMs)) {
        SetCountNow(count);
        return;
    }
    // A later call replaces the waiting count but leaves a running timer alone, so a steady burst
    // cannot keep putting the update off.
    pendingCount_ = count;
    if (!countTimer_.IsRunning()) {
        // If the last change was 40 ms ago, 60 ms are left. Rounding up keeps the timer from
        // firing before the delay is over.
        const auto left = std::chrono::milliseconds(kRowCountDelayMs) - sinceLast;
        countTimer_.StartOnce(std::max(1, static_cast<int>(std::chrono::ceil<std::chrono::milliseconds>(left).count())));
    }
}

void ServerListCtrl::ShowRowCountNow()
{
    if (pendingCount_ >= 0)
        SetCountNow(pendingCount_);
}

// The number goes to the control as an item, without passing through the order. A row still
// waiting to be counted is skipped here and gets drawn once it is shown.
void ServerListCtrl::RowChanged(long row)
{
    if (row >= 0 && row < GetItemCount())
        RefreshItem(row);
}

void ServerListCtrl::DeleteRow(long row)
{
    // Takes in waiting rows before removing one. With 10 shown and 12 waiting, a deletion would
    // otherwise leave 9, and the timer would later set 12 instead of 11.
    ShowRowCountNow();
    if (row >= 0 && row < GetItemCount())
        DeleteItem(row);
}

void ServerListCtrl::DeleteRows(const std::vector<int32_t>& rows)
{
    ShowRowCountNow();
    constexpr size_t kOneByOne = 16;
    if (rows.size() <= kOneByOne) {
        for (int32_t row : rows)
            DeleteRow(row);
        return;
    }
    long count = GetItemCount();
    const long selected = GetNextItem(-1, wxLIST_NEXT_ALL, wxLIST_STATE_SELECTED);
    long movedTo = selected;
    // Replays the deletions on numbers alone. With item 10 selected, rows 3, 4 move it to 9 and
    // then 8; rows 3, 9 move it to 9 and then remove it, leaving -1.
    for (int32_t row : rows) {
        if (row < 0 || row >= count)
            continue;
        --count;
        if (movedTo == row)
            movedTo = -1;
        else if (movedTo > row)
            --movedTo;
    }

    quiet_ = true;
    // Deselected before the count shrinks, while the old item number still exists.
    if (selected != -1)
        SetItemState(selected, 0, wxLIST_STATE_SELECTED | wxLIST_STATE_FOCUSED);
    SetCountNow(count);
    if (movedTo != -1)
        SetItemState(movedTo, wxLIST_STATE_SELECTED | wxLIST_STATE_FOCUSED, wxLIST_STATE_SELECTED | wxLIST_STATE_FOCUSED);
    quiet_ = false;
    Refresh();
}

void ServerListCtrl::DeleteAllRows()
{
    // A count left waiting would bring the deleted rows back when the timer fires.
    pendingCount_ = -1;
    countTimer_.Stop();
    DeleteAllItems();
}

void ServerListCtrl::ShowItems(long count, long before, long selected)
{
    quiet_ = true;
    // `before` is numbered in the old list and `selected` in the new one, so the first is cleared
    // before the count changes and the second is set after it.
    if (before != -1 && before != selected)
        SetItemState(before, 0, wxLIST_STATE_SELECTED | wxLIST_STATE_FOCUSED);
    SetCountNow(count);
    if (selected >= 0 && selected < count && !IsRowSelected(selected))
        SetItemState(selected, wxLIST_STATE_SELECTED | wxLIST_STATE_FOCUSED, wxLIST_STATE_SELECTED | wxLIST_STATE_FOCUSED);
    quiet_ = false;
    Refresh();
}

int32_t ServerListCtrl::RowOfItem(long item) const
{
    // Checked before the cast, which could otherwise turn a large item number into a different
    // valid one.
    if (item < 0 || item > INT32_MAX)
        return -1;
    return order_ ? order_->RowAt(static_cast<int32_t>(item)) : static_cast<int32_t>(item);
}

bool ServerListCtrl::IsRowSelected(long row) const
{
    return row >= 0 && row < GetItemCount() && GetItemState(row, wxLIST_STATE_SELECTED) != 0;
}

wxString ServerListCtrl::OnGetItemText(long item, long column) const
{
    if (!directory_)
        return {};
    const int32_t row = RowOfItem(item);
    const int index = row < 0 ? -1 : directory_->FindServerByRow(row);
    if (index < 0)
        return {};
    return BytesToWx(ServerRowCell(directory_->Server(index).status, static_cast<int>(column)));
}

int ServerListCtrl::OnGetItemImage(long item) const
{
    if (!directory_)
        return -1;
    const int32_t row = RowOfItem(item);
    const int index = row < 0 ? -1 : directory_->FindServerByRow(row);
    return index < 0 ? -1 : ServerRowImage(directory_->Server(index).status);
}

int ServerListCtrl::OnGetItemColumnImage(long item, long column) const
{
    return column == ServerColumnServer ? OnGetItemImage(item) : -1;
}

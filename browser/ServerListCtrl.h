#pragma once
// The "ServerList": a virtual report list that reads its rows from the
// server directory on demand. Only the item count is stored in the control;
// the text and the open/closed image of a row come from the record whose
// row it is, so a list of tens of thousands of servers costs no more than
// the rows on screen.
#include <wx/listctrl.h>

#include <chrono>
#include <cstdint>
#include <vector>

#include "browser/CallbackTimer.h"

class ServerDirectory;
class ServerListOrder;

class ServerListCtrl : public wxListCtrl {
public:
    ServerListCtrl(wxWindow* parent, wxWindowID id, const wxPoint& pos, const wxSize& size);

    // The directory whose rows are shown; none shows empty cells.
    void ShowDirectory(const ServerDirectory* directory);
    // The order of its rows while the user filters or sorts them: item i
    // shows the row order->RowAt(i). Without one, item and row are the same.
    void ShowOrder(const ServerListOrder* order) { order_ = order; }

    // The number of rows changed (rows are appended at the end). While the
    // end of the list is on screen the new rows show at once; below it they
    // only move the scroll bar, and a burst of them is shown every
    // kRowCountDelayMs rather than at every turn of the event loop: every
    // change of the count repaints the whole list, and a repaint measures
    // the text of every visible cell.
    void SetRowCount(long count);
    // The count set last, shown or not yet.
    long RowCount() const { return pendingCount_ >= 0 ? pendingCount_ : GetItemCount(); }
    // The row's record changed.
    void RowChanged(long row);
    // Shows a count that is waiting for its time now.
    void ShowRowCountNow();
    // The row is about to go: the rows behind it move up, the selection
    // with them.
    void DeleteRow(long row);
    // The same for these rows, in this order, each numbered as the list
    // stands after the ones before it went. Deleting many items one by one
    // costs wx a text measurement per cell of each; a long run changes the
    // count once and moves the selection to where its row went, quietly:
    // the selection does not change in the user's eyes, so the list sends
    // no selection events for it.
    void DeleteRows(const std::vector<int32_t>& rows);
    void DeleteAllRows();
    // The list now has count items, of which this one (-1: none) is
    // selected: the rows were reordered, so the selection moves to its
    // server's new place quietly, as DeleteRows does, and every visible
    // row is drawn again.
    // `before` is the item selected now (the caller knows: finding it
    // walks every row of a virtual list).
    void ShowItems(long count, long before, long selected);
    // The selected item, or -1.
    long SelectedItem() const { return GetNextItem(-1, wxLIST_NEXT_ALL, wxLIST_STATE_SELECTED); }

    static constexpr int kRowCountDelayMs = 100;

    bool IsRowSelected(long row) const;

    // The picture of a row's cell, as the list shows it (-1: none).
    int RowImage(long row, long column) const { return OnGetItemColumnImage(row, column); }
    // The toolkit's window that holds the rows, below the header, where the
    // list is the toolkit's generic one (defined with the row drawing).
    wxWindow* GenericRowWindow() const;

protected:
    wxString OnGetItemText(long item, long column) const override;
    int OnGetItemImage(long item) const override;
    int OnGetItemColumnImage(long item, long column) const override;

private:

    const ServerDirectory* directory_ = nullptr;
    const ServerListOrder* order_ = nullptr;
    void SetCountNow(long count);
    // The directory row that this item shows.
    int32_t RowOfItem(long item) const;

    CallbackTimer countTimer_;
    long pendingCount_ = -1;
    std::chrono::steady_clock::time_point lastCountChange_{};
    bool quiet_ = false;
};

#pragma once
// Tooltips for the cells of a report list: as the mouse moves over a cell,
// the tooltip becomes what `textFor` says for that row and column (empty:
// none). `cut` tells whether the cell is too narrow for its text. GTK lists
// are wx's generic ones, which draw the rows in a child window; the mouse is
// followed there.
#include <wx/event.h>
#include <wx/listctrl.h>

#include <functional>
#include <string>

class ListCellTips : public wxEvtHandler {
public:
    using TextFor = std::function<std::string(long row, int column, bool cut)>;
    ListCellTips(wxListCtrl* list, TextFor textFor);

    // The tooltip for the cell at this point of the rows' window (what the
    // mouse handler shows), for tests.
    std::string TipAt(const wxPoint& point) const;
    // The window the rows are drawn in.
    wxWindow* RowsWindow() const { return rows_; }

private:
    void OnMotion(wxMouseEvent& event);
    void OnLeave(wxMouseEvent& event);
    // Row and column under a point of the rows' window; row -1 for none.
    void CellAt(const wxPoint& point, long& row, int& column) const;

    wxListCtrl* list_;
    wxWindow* rows_;
    TextFor textFor_;
    std::string shown_;
};

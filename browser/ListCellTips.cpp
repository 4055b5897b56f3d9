/*
 * Follows the mouse over the window that draws the rows and keeps its tooltip in step with the
 * cell below. Each motion is resolved to a row and column, the cell's text is measured against the
 * column width, and the callback supplies the tip. The last tip is remembered in shown_, so the
 * window is touched only when the text changes.
 */
#include "browser/ListCellTips.h"

#include <wx/imaglist.h>

#include "browser/ServerListTips.h"

namespace {

// Room the list leaves around a cell's text, and beside a picture.
constexpr int kCellMargin = 8;
constexpr int kImageGap = 4;

wxWindow* FindRowsWindow(wxListCtrl* list)
{
    // The header (when there is one) sits on top, the rows below it.
    wxWindow* rows = list;
    // Starting at -1 lets a child at y 0 win when there is no header above it. A list without
    // children serves as its own rows window.
    int lowest = -1;
    for (wxWindow* child : list->GetChildren()) {
        if (child->GetPosition().y > lowest) {
            lowest = child->GetPosition().y;
            rows = child;
        }
    }
    return rows;
}

}  // namespace

ListCellTips::ListCellTips(wxListCtrl* list, TextFor textFor)
    : list_(list), rows_(FindRowsWindow(list)), textFor_(std::move(textFor))
{
    rows_->Bind(wxEVT_MOTION, &ListCellTips::OnMotion, this);
    rows_->Bind(wxEVT_LEAVE_WINDOW, &ListCellTips::OnLeave, this);
}

void ListCellTips::CellAt(const wxPoint& point, long& row, int& column) const
{
    int flags = 0;
    column = -1;
#ifdef __WXMSW__
    long sub = -1;
    row = list_->HitTest(point, flags, &sub);
    if (row >= 0 && (flags & wxLIST_HITTEST_ONITEM))
        column = static_cast<int>(sub);
    else
        row = -1;
#else
    // The generic list: the point is in the rows' window, which scrolls.
    row = list_->HitTest(point, flags);
    if (row < 0 || !(flags & wxLIST_HITTEST_ONITEM)) {
        row = -1;
        return;
    }
    // Columns are measured from the unscrolled left edge. With widths 100 and 50, an x of 120
    // leaves 20 after the first column and so falls in column 1.
    int x = list_->CalcUnscrolledPosition(point).x;
    for (int c = 0; c < list_->GetColumnCount(); ++c) {
        const int width = list_->GetColumnWidth(c);
        if (x < width) {
            column = c;
            return;
        }
        x -= width;
    }
    // Right of the last column there is no cell, so the row found above is withdrawn.
    row = -1;
#endif
}

std::string ListCellTips::TipAt(const wxPoint& point) const
{
    long row = -1;
    int column = -1;
    CellAt(point, row, column);
    if (row < 0 || column < 0 || !textFor_)
        return "";
    const wxString text = list_->GetItemText(row, column);
    int reserved = kCellMargin;
    // Only the first column is taken to hold a picture: one 16 pixels wide makes the reserve 8 +
    // 16 + 4 = 28.
    if (column == 0 && list_->GetImageList(wxIMAGE_LIST_SMALL)) {
        int w = 0, h = 0;
        list_->GetImageList(wxIMAGE_LIST_SMALL)->GetSize(0, w, h);
        reserved += w + kImageGap;
    }
    const bool cut = CellCutsText(list_->GetTextExtent(text).x, list_->GetColumnWidth(column), reserved);
    return textFor_(row, column, cut);
}

void ListCellTips::OnMotion(wxMouseEvent& event)
{
    // Skipping lets the list's own mouse handling still see the event.
    event.Skip();
    const std::string tip = TipAt(event.GetPosition());
    if (tip == shown_)
        return;
    shown_ = tip;
    if (tip.empty())
        rows_->UnsetToolTip();
    else
        rows_->SetToolTip(wxString::FromUTF8(tip.data(), tip.size()));
}

void ListCellTips::OnLeave(wxMouseEvent& event)
{
    event.Skip();
    if (!shown_.empty()) {
        // Forgetting the tip makes a return to the same cell set it again; otherwise OnMotion
        // would find it unchanged and show nothing.
        shown_.clear();
        rows_->UnsetToolTip();
    }
}

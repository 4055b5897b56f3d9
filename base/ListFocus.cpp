/*
 * Gives row 0 the focused state when a non-empty list takes the focus without a current row.
 */
#include "base/ListFocus.h"

#include <wx/listctrl.h>

void ShowFocusInList(wxListCtrl* list)
{
    list->Bind(wxEVT_SET_FOCUS, [list](wxFocusEvent& event) {
        event.Skip();
        if (list->GetItemCount() > 0 && list->GetNextItem(-1, wxLIST_NEXT_ALL, wxLIST_STATE_FOCUSED) < 0)
            list->SetItemState(0, wxLIST_STATE_FOCUSED, wxLIST_STATE_FOCUSED);
    });
}

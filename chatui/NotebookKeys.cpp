#include "chatui/NotebookKeys.h"

#include <wx/aui/auibook.h>
#include <wx/textctrl.h>
#include <wx/toplevel.h>

#include "chatui/ChannelPage.h"

namespace {

// +1 for the next page, -1 for the previous one, 0 for a key that is not one
// of these.
int PageStep(const wxKeyEvent& key)
{
    if (!key.ControlDown() || key.AltDown() || key.MetaDown())
        return 0;
    switch (key.GetKeyCode()) {
    case WXK_PAGEDOWN:
    case WXK_NUMPAD_PAGEDOWN:
        return key.ShiftDown() ? 0 : 1;
    case WXK_PAGEUP:
    case WXK_NUMPAD_PAGEUP:
        return key.ShiftDown() ? 0 : -1;
    case WXK_TAB:
        return key.ShiftDown() ? -1 : 1;
    default:
        return 0;
    }
}

}  // namespace

void FollowPageKeys(wxAuiNotebook* notebook)
{
    wxWindow* top = wxGetTopLevelParent(notebook);
    if (!top)
        return;
    // The window's own key hook sees the keys before the focused control
    // (an input line would take Tab for completing a nickname).
    top->Bind(wxEVT_CHAR_HOOK, [notebook](wxKeyEvent& key) {
        const int step = PageStep(key);
        const int count = static_cast<int>(notebook->GetPageCount());
        if (step == 0 || count == 0) {
            key.Skip();
            return;
        }
        const int now = notebook->GetSelection();
        const int next = ((now < 0 ? 0 : now) + step + count) % count;
        notebook->SetSelection(static_cast<size_t>(next));
        if (auto* page = dynamic_cast<ChannelPage*>(notebook->GetPage(static_cast<size_t>(next))))
            page->CommandEdit()->SetFocus();
    });
}

#include "app/ModalPrompts.h"

#include <algorithm>

#include <wx/dialog.h>
#include <wx/toplevel.h>

#include "chatui/WindowSystem.h"

int ModalPrompts::Enter(wxDialog* dialog)
{
    open_.push_back(dialog);
    return wxID_NONE;  // show it as usual
}

void ModalPrompts::Exit(wxDialog* dialog)
{
    auto it = std::find(open_.begin(), open_.end(), static_cast<wxWindow*>(dialog));
    if (it != open_.end())
        open_.erase(it);
}

void ModalPrompts::CancelAll()
{
    // A hook registered after this one may answer a dialog without showing
    // it (the test harness does), and then no Exit follows: only dialogs
    // that still exist and are shown modally are cancelled.
    for (wxWindow* window : open_) {
        if (std::find(wxTopLevelWindows.begin(), wxTopLevelWindows.end(), window) == wxTopLevelWindows.end())
            continue;
        if (auto* dialog = dynamic_cast<wxDialog*>(window); dialog && dialog->IsModal())
            WindowSystem::CancelModalDialog(*dialog);
    }
}

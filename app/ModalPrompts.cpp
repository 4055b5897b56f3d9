/*
 * Lists the modal dialogs that wxWidgets reports through its modal hook, so that they can be
 * cancelled together. Enter adds a dialog, and Exit or its destruction removes it through Forget.
 */
#include "app/ModalPrompts.h"

#include <algorithm>

#include <wx/dialog.h>

#include "chatui/WindowSystem.h"

ModalPrompts::~ModalPrompts()
{
    Unregister();
    // A dialog that outlives this object must not call back into it.
    for (wxWindow* dialog : open_)
        dialog->Unbind(wxEVT_DESTROY, &ModalPrompts::OnDialogDestroyed, this);
}

int ModalPrompts::Enter(wxDialog* dialog)
{
    if (std::find(open_.begin(), open_.end(), static_cast<wxWindow*>(dialog)) == open_.end()) {
        open_.push_back(dialog);
        dialog->Bind(wxEVT_DESTROY, &ModalPrompts::OnDialogDestroyed, this);
    }
    return wxID_NONE;  // show it as usual
}

void ModalPrompts::Exit(wxDialog* dialog)
{
    Forget(dialog);
}

void ModalPrompts::Forget(wxWindow* dialog)
{
    auto it = std::find(open_.begin(), open_.end(), dialog);
    if (it == open_.end())
        return;
    open_.erase(it);
    dialog->Unbind(wxEVT_DESTROY, &ModalPrompts::OnDialogDestroyed, this);
}

void ModalPrompts::OnDialogDestroyed(wxWindowDestroyEvent& event)
{
    event.Skip();
    if (event.GetEventObject() == event.GetWindow())  // not one of its children
        Forget(event.GetWindow());
}

void ModalPrompts::CancelAll()
{
    // Only live dialogs are listed: each leaves the list as it is destroyed.
    const std::vector<wxWindow*> open = open_;
    // Walks the copy, because a dialog that closes may take itself out of open_ meanwhile, which
    // would invalidate the loop's iterators.
    for (wxWindow* dialog : open)
        WindowSystem::CancelModalDialog(*static_cast<wxDialog*>(dialog));
}

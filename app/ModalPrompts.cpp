#include "app/ModalPrompts.h"

#include <algorithm>

#include <wx/dialog.h>

#include "chatui/WindowSystem.h"

ModalPrompts::~ModalPrompts()
{
    Unregister();
    for (wxDialog* dialog : open_)
        dialog->Unbind(wxEVT_DESTROY, &ModalPrompts::OnDialogDestroyed, this);
}

int ModalPrompts::Enter(wxDialog* dialog)
{
    if (std::find(open_.begin(), open_.end(), dialog) == open_.end()) {
        open_.push_back(dialog);
        dialog->Bind(wxEVT_DESTROY, &ModalPrompts::OnDialogDestroyed, this);
    }
    return wxID_NONE;  // show it as usual
}

void ModalPrompts::Exit(wxDialog* dialog)
{
    Forget(dialog);
}

void ModalPrompts::Forget(wxDialog* dialog)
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
        Forget(static_cast<wxDialog*>(event.GetWindow()));
}

void ModalPrompts::CancelAll()
{
    const std::vector<wxDialog*> open = open_;
    for (wxDialog* dialog : open)
        WindowSystem::CancelModalDialog(*dialog);
}

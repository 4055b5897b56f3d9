#include "app/ModalPrompts.h"

#include <algorithm>

#include "chatui/WindowSystem.h"

int ModalPrompts::Enter(wxDialog* dialog)
{
    ForgetClosed();
    open_.emplace_back(dialog);
    return wxID_NONE;  // show it as usual
}

void ModalPrompts::Exit(wxDialog* dialog)
{
    auto it = std::find_if(open_.begin(), open_.end(), [dialog](const wxWeakRef<wxDialog>& d) { return d.get() == dialog; });
    if (it != open_.end())
        open_.erase(it);
    ForgetClosed();
}

void ModalPrompts::ForgetClosed()
{
    open_.erase(std::remove_if(open_.begin(), open_.end(), [](const wxWeakRef<wxDialog>& d) { return !d; }),
                open_.end());
}

bool ModalPrompts::AnyOpen()
{
    ForgetClosed();
    return !open_.empty();
}

void ModalPrompts::CancelAll()
{
    ForgetClosed();
    std::vector<wxDialog*> dialogs;
    for (const wxWeakRef<wxDialog>& d : open_)
        dialogs.push_back(d.get());
    for (wxDialog* dialog : dialogs)
        WindowSystem::CancelModalDialog(*dialog);
}

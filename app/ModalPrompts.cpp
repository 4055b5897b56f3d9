#include "app/ModalPrompts.h"

#include <algorithm>

#include "chatui/WindowSystem.h"

int ModalPrompts::Enter(wxDialog* dialog)
{
    open_.push_back(dialog);
    return wxID_NONE;  // show it as usual
}

void ModalPrompts::Exit(wxDialog* dialog)
{
    auto it = std::find(open_.begin(), open_.end(), dialog);
    if (it != open_.end())
        open_.erase(it);
}

void ModalPrompts::CancelAll()
{
    for (wxDialog* dialog : open_)
        WindowSystem::CancelModalDialog(*dialog);
}

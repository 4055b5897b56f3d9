#pragma once
// Keeps track of the modal prompts open over the program (message boxes,
// text prompts, file dialogs), so that Exit can close them first: each runs
// its own event loop inside the handler that opened it, and the main window
// can only go once those handlers have returned.
#include <wx/dialog.h>
#include <wx/modalhook.h>
#include <wx/weakref.h>

#include <vector>

class ModalPrompts : public wxModalDialogHook {
public:
    ModalPrompts() { Register(); }
    ~ModalPrompts() override { Unregister(); }

    bool AnyOpen();
    // Closes every open prompt as if the user had cancelled it.
    void CancelAll();

protected:
    int Enter(wxDialog* dialog) override;
    void Exit(wxDialog* dialog) override;

private:
    // Weak: when a hook registered before this one answers a dialog without
    // showing it, Exit is never called for it, and the dialog is gone soon
    // after.
    std::vector<wxWeakRef<wxDialog>> open_;
    void ForgetClosed();
};

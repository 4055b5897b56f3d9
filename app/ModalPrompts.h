#pragma once
// Keeps track of the modal prompts open over the program (message boxes,
// text prompts, file dialogs), so that Exit can close them first: each runs
// its own event loop inside the handler that opened it, and the main window
// can only go once those handlers have returned.
#include <wx/event.h>
#include <wx/modalhook.h>

#include <vector>

class ModalPrompts : public wxEvtHandler, public wxModalDialogHook {
public:
    ModalPrompts() { Register(); }
    ~ModalPrompts() override;

    bool AnyOpen() const { return !open_.empty(); }
    // Closes every open prompt as if the user had cancelled it.
    void CancelAll();

protected:
    int Enter(wxDialog* dialog) override;
    void Exit(wxDialog* dialog) override;

private:
    // Another hook may answer a prompt without showing it; no Exit follows
    // then, so a prompt also leaves the list when it is destroyed.
    void OnDialogDestroyed(wxWindowDestroyEvent& event);
    void Forget(wxWindow* dialog);

    // As windows: one that is being destroyed is a wxDialog no longer.
    std::vector<wxWindow*> open_;
};

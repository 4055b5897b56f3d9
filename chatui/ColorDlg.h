#pragma once
// A small borderless palette of the 16 chat colours, opened at the mouse
// position by the Options dialog. A click reports the colour's index and
// closes the picker; clicking elsewhere closes it without a choice.
#include <wx/dialog.h>

#include <array>
#include <functional>

class ColorDlg : public wxDialog {
public:
    // onPick(index) is called with the palette index 0..15 of the chosen
    // colour, before the picker destroys itself.
    ColorDlg(wxWindow* owner, const std::array<wxColour, 16>& palette, bool backgroundMode,
             std::function<void(int index)> onPick);

    bool BackgroundMode() const { return backgroundMode_; }

    // Window id of the button of a palette index (1003, then 1006..1020).
    static int ButtonId(int index) { return index == 0 ? 1003 : 1005 + index; }
    static int IndexOfButton(int id) { return id == 1003 ? 0 : id - 1005; }

private:
    void OnColourClicked(wxCommandEvent& event);
    void OnButtonLostFocus(wxFocusEvent& event);
    void OnClose(wxCloseEvent& event);

    bool backgroundMode_;
    std::function<void(int)> onPick_;
    bool closing_ = false;

    wxDECLARE_EVENT_TABLE();
};

#include "ColorDlg.h"

#include <algorithm>

#include <wx/bmpbuttn.h>
#include <wx/dcmemory.h>
#include <wx/panel.h>

#include "chatui/WindowSystem.h"

namespace {

// GTK themes draw buttons over their background colour, so each button also
// carries a picture of its colour: a square filled with it inside a dark
// frame, so that white shows as a colour and not as an empty button.
wxBitmap Swatch(const wxColour& colour, int size)
{
    wxBitmap bmp(size, size);
    wxMemoryDC dc(bmp);
    dc.SetBackground(wxBrush(colour));
    dc.Clear();
    dc.SetPen(wxPen(wxColour(60, 60, 60)));
    dc.SetBrush(*wxTRANSPARENT_BRUSH);
    dc.DrawRectangle(0, 0, size, size);
    dc.SelectObject(wxNullBitmap);
    return bmp;
}

// The largest picture that fits, with a pixel to spare, in the room a button
// of this size leaves inside its border; a larger one is cut off at its edges.
int SwatchSide(wxBitmapButton* button, int pictureSide)
{
    const wxSize chrome = button->GetBestSize() - wxSize(pictureSide, pictureSide);
    const wxSize room = button->GetSize() - chrome;
    return std::max(4, std::min(room.x, room.y) - 2);
}

}  // namespace

// clang-format off
wxBEGIN_EVENT_TABLE(ColorDlg, wxDialog)
    EVT_CLOSE(ColorDlg::OnClose)
wxEND_EVENT_TABLE()
// clang-format on

ColorDlg::ColorDlg(wxWindow* owner, const std::array<wxColour, 16>& palette, bool backgroundMode,
                   std::function<void(int)> onPick)
    : wxDialog(owner, 1, "ColorDlg", wxGetMousePosition(), wxDefaultSize, wxDIALOG_NO_PARENT),
      backgroundMode_(backgroundMode),
      onPick_(std::move(onPick))
{
    auto* panel = new wxPanel(this, 1001, FromDIP(wxPoint(-2, -2)), FromDIP(wxSize(100, 98)), wxTAB_TRAVERSAL | wxNO_BORDER, "panel");
    for (int i = 0; i < 16; ++i) {
        const int kFirstSide = FromDIP(17);
        auto* button = new wxBitmapButton(panel, ButtonId(i), Swatch(palette[i], kFirstSide),
                                          FromDIP(wxPoint((i % 4) * 25, (i / 4) * 25)), FromDIP(wxSize(25, 25)), wxBU_AUTODRAW,
                                          wxDefaultValidator, wxString::Format("c%d", i + 1));
        button->SetBackgroundColour(palette[i]);
        WindowSystem::UseTightPictureButton(*button);
        if (const int side = SwatchSide(button, kFirstSide); side != kFirstSide)
            button->SetBitmap(Swatch(palette[i], side));
        button->Bind(wxEVT_BUTTON, &ColorDlg::OnColourClicked, this);
        button->Bind(wxEVT_KILL_FOCUS, &ColorDlg::OnButtonLostFocus, this);
    }
    SetTitle("ColorDlg");
    SetIcon(wxNullIcon);
    SetSize(wxRect(FromDIP(wxPoint(8, 8)), FromDIP(wxSize(112, 123))));
    Centre(wxBOTH);
    SetClientSize(FromDIP(wxSize(100, 100)));
}

void ColorDlg::OnColourClicked(wxCommandEvent& event)
{
    if (closing_)
        return;
    closing_ = true;
    if (onPick_)
        onPick_(IndexOfButton(event.GetId()));
    Destroy();
}

void ColorDlg::OnButtonLostFocus(wxFocusEvent& event)
{
    event.Skip();
    // Focus moving between our own buttons is not a loss of the picker; only
    // once the loop has settled do we know whether another window took over.
    CallAfter([this] {
        if (!closing_ && !IsActive()) {
            closing_ = true;
            Destroy();
        }
    });
}

void ColorDlg::OnClose(wxCloseEvent&)
{
    closing_ = true;
    Destroy();
}

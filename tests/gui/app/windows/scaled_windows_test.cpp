// The windows at the display's scaling (run at 100% and, with its own Wine
// prefix, at 150%): every control of the Options dialog shows its whole text
// inside its parent, and the main window's pictures are drawn for the scale.
#include <gtest/gtest.h>
#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/imaglist.h>
#include <wx/listctrl.h>
#include <wx/panel.h>
#include <wx/statbox.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>
#include <wx/toolbar.h>

#include <cmath>
#include <cstdlib>
#include <string>

#include "FrameFixture.h"

using namespace guitest;

namespace {

// The scale the test run asks for (QUENLO_TEST_DPI_SCALE, e.g. 1.5), so that
// a prefix that did not take its DPI setting fails instead of passing at 100%.
void ExpectScale(wxWindow* w)
{
    const char* want = std::getenv("QUENLO_TEST_DPI_SCALE");
    if (want && *want)
        ASSERT_DOUBLE_EQ(w->GetDPIScaleFactor(), std::atof(want));
}

std::string Describe(wxWindow* w)
{
    return (w->GetName() + " \"" + w->GetLabel() + "\"").utf8_string();
}

// What a control needs to show its text whole: a label's or a check box's
// best size, a button's text with its border, a text box's line height.
wxSize Needed(wxWindow* w)
{
    if (dynamic_cast<wxTextCtrl*>(w))
        return wxSize(0, w->GetCharHeight());
    if (auto* b = dynamic_cast<wxButton*>(w)) {
        if (b->GetLabel().empty())
            return wxSize(0, 0);
        const wxSize text = b->GetTextExtent(b->GetLabel());
        return wxSize(text.x + 2 * b->FromDIP(3), text.y + 2 * b->FromDIP(2));
    }
    if (dynamic_cast<wxCheckBox*>(w) || dynamic_cast<wxStaticText*>(w))
        return w->GetBestSize();
    return wxSize(0, 0);
}

}  // namespace

class ScaledWindows : public FrameTest {};

TEST_F(ScaledWindows, OptionsDialogShowsEveryControlWhole)
{
    MakeFrame();
    OptionsDlg* dlg = frame->OpenOptionsDialog();
    ASSERT_NE(dlg, nullptr);
    ExpectScale(dlg);
    auto* panel = Find<wxPanel>("panel", dlg);
    ASSERT_NE(panel, nullptr);
    const wxRect dialogArea(wxPoint(0, 0), dlg->GetClientSize());
    EXPECT_TRUE(dialogArea.Contains(panel->GetRect())) << "the panel is cut by the dialog";
    const wxRect panelArea(wxPoint(0, 0), panel->GetClientSize());
    int checked = 0;
    for (wxWindow* w : panel->GetChildren()) {
        EXPECT_TRUE(panelArea.Contains(w->GetRect())) << Describe(w) << " is cut by the dialog's edge";
        const wxSize need = Needed(w);
        const wxSize have = dynamic_cast<wxTextCtrl*>(w) ? w->GetClientSize() : w->GetSize();
        EXPECT_GE(have.x, need.x) << Describe(w) << " is too narrow for its text";
        EXPECT_GE(have.y, need.y) << Describe(w) << " is too low for its text";
        checked += need.x > 0 || need.y > 0;
    }
    EXPECT_GE(checked, 15);
}

TEST_F(ScaledWindows, MainWindowPicturesAreDrawnForTheScale)
{
    MakeFrame();
    ExpectScale(frame);
    const int side = frame->FromDIP(16);
    wxImageList* images = frame->ServerList()->GetImageList(wxIMAGE_LIST_SMALL);
    ASSERT_NE(images, nullptr);
    int w = 0, h = 0;
    ASSERT_TRUE(images->GetSize(0, w, h));
    EXPECT_EQ(wxSize(w, h), wxSize(side, side));
    // The tool pictures follow the scale too (20 px at 100%): the buttons
    // hold them with their borders.
    const wxSize tool = frame->ToolBar()->GetToolSize();
    const int picture = static_cast<int>(std::lround(20 * frame->GetDPIScaleFactor()));
    EXPECT_GE(tool.x, picture) << "pictures of " << frame->ToolBar()->GetToolBitmapSize().x << " px";
    EXPECT_GE(tool.y, picture) << "pictures of " << frame->ToolBar()->GetToolBitmapSize().y << " px";
    // The list headers are as wide as their text needs.
    wxListItem column;
    column.SetMask(wxLIST_MASK_TEXT | wxLIST_MASK_WIDTH);
    for (int i = 0; i < frame->PlayerList()->GetColumnCount(); ++i) {
        frame->PlayerList()->GetColumn(i, column);
        EXPECT_GE(frame->PlayerList()->GetColumnWidth(i), frame->PlayerList()->GetTextExtent(column.GetText()).x)
            << column.GetText();
    }
}

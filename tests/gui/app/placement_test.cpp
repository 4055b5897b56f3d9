/*
 * Compares where windows stand on the screen with the layout stored for them, once the window
 * manager has finished placing and decorating them. A layout file goes in before MakeFrame,
 * SettledFrameOnScreen supplies the visible rectangle, and the file is read back after
 * DestroyFrame. Dialogs are checked against the rectangle of their parent. The native file dialog
 * runs a modal loop, so the code inspecting it is queued before the click that opens it.
 */
#include <gtest/gtest.h>
#include <wx/button.h>
#include <wx/display.h>
#include <wx/filedlg.h>

#include "FrameFixture.h"
#include "ScreenGeometry.h"

using namespace guitest;

// Window placement as the user sees it, checked after the window manager has
// settled. These run under openbox and under a second window manager.
class PlacementTest : public FrameTest {
protected:
    // Window managers announce _NET_FRAME_EXTENTS on the root window, so its absence is taken to
    // mean that none is running. Skipping here keeps the test body from running.
    void SetUp() override
    {
        if (!gdk_x11_screen_supports_net_wm_hint(gdk_screen_get_default(),
                                                 gdk_atom_intern_static_string("_NET_FRAME_EXTENTS")))
            GTEST_SKIP() << "needs a window manager";
    }

    // The client area leaves out panels and docks, which is the space a window is centred in.
    static wxRect Screen() { return wxDisplay(0u).GetClientArea(); }

    // The order is main, browser, details, the same as in kDefaultSashes, so whole arrays can be
    // compared.
    std::array<int, 3> Sashes() const
    {
        return {frame->MainSplitter()->GetSashPosition(), frame->BrowserSplitter()->GetSashPosition(),
                frame->DetailsSplitter()->GetSashPosition()};
    }
};

namespace {

wxPoint Centre(const wxRect& r)
{
    return wxPoint(r.x + r.width / 2, r.y + r.height / 2);
}

// Centres at most a couple of pixels apart (odd sizes round either way).
::testing::AssertionResult CentredOver(const wxRect& inner, const wxRect& outer, int slack = 2)
{
    // The slack applies to each axis separately and includes its limit. A 901 wide window at x 49
    // has its centre at 49 + 450 = 499; on a 1000 wide screen the centre is 500, so the difference
    // of 1 passes.
    const wxPoint a = Centre(inner), b = Centre(outer);
    if (std::abs(a.x - b.x) <= slack && std::abs(a.y - b.y) <= slack)
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "centre " << a.x << "," << a.y << " of " << inner.x << "," << inner.y
                                         << " " << inner.width << "x" << inner.height << " is not over " << b.x
                                         << "," << b.y;
}

}  // namespace

TEST_F(PlacementTest, TheFirstWindowOpensCentredWithTheDefaultSashes)
{
    // Default settings are enough to avoid a first run, whose Options dialog would disable the
    // frame.
    WriteSettings(UserSettings{});
    MakeFrame();
    const wxRect shown = SettledFrameOnScreen(frame);
    EXPECT_EQ(shown.GetSize(), wxSize(1000, 750));
    EXPECT_TRUE(CentredOver(shown, Screen()));
    EXPECT_EQ(Sashes(), VandorClientFrm::kDefaultSashes);
    DestroyFrame();
    auto stored = ReadWindowLayoutFile(kLayoutFileName);
    ASSERT_TRUE(stored);
    // The stored rectangle has to be in the same coordinates as the visible one; otherwise the
    // window would creep with each start and exit.
    EXPECT_EQ(wxRect(stored->x, stored->y, stored->width, stored->height), shown);
    EXPECT_EQ((std::array<int, 3>{stored->mainSash, stored->browserSash, stored->detailsSash}),
              VandorClientFrm::kDefaultSashes);
}

TEST_F(PlacementTest, GeometrySashesColumnsAndStateSurviveAStartAndExit)
{
    struct Case {
        const char* what;
        WindowLayout layout;
    };
    WindowLayout normal;
    normal.x = 100;
    normal.y = 120;
    normal.width = 900;
    normal.height = 640;
    normal.mainSash = 250;
    normal.browserSash = 500;
    normal.detailsSash = 120;
    normal.serverColumns = {150, 160, 170, 60, 45};
    normal.playerColumns = {120, 52, 53, 54};
    normal.infoColumns = {110, 200};
    // The columns are taken over from the normal case, while geometry and sashes get values of
    // their own.
    WindowLayout maximised = normal;
    maximised.x = 140;
    maximised.y = 90;
    maximised.width = 800;
    maximised.height = 600;
    maximised.maximised = 1;
    maximised.mainSash = 400;
    // A sash at 900 is beyond both sides of the 800 by 600 normal size, so it can hold only if
    // sashes are applied once the window has grown.
    maximised.browserSash = 900;
    maximised.detailsSash = 300;
    for (const Case& c : {Case{"normal", normal}, Case{"maximised", maximised}}) {
        SCOPED_TRACE(c.what);
        const WindowLayout& l = c.layout;
        WriteSettings(UserSettings{});
        ASSERT_TRUE(WriteWindowLayoutFile(kLayoutFileName, l));
        MakeFrame();
        const wxRect shown = SettledFrameOnScreen(frame);
        if (l.maximised) {
            EXPECT_TRUE(frame->IsMaximized());
            // The full size depends on the screen, so being wider than the normal 800 has to do.
            EXPECT_GT(shown.width, l.width);
        } else {
            EXPECT_EQ(shown, wxRect(l.x, l.y, l.width, l.height));
        }
        EXPECT_EQ(Sashes(), (std::array<int, 3>{l.mainSash, l.browserSash, l.detailsSash}));
        EXPECT_EQ(frame->ServerList()->GetColumnWidth(0), l.serverColumns[0]);
        EXPECT_EQ(frame->InfoList()->GetColumnWidth(1), l.infoColumns[1]);
        DestroyFrame();
        auto stored = ReadWindowLayoutFile(kLayoutFileName);
        ASSERT_TRUE(stored);
        // Comparing the whole layout means that a maximised window must store its normal
        // rectangle, not the one filling the screen.
        EXPECT_EQ(*stored, l);
    }

    // Un-maximising the restored window brings back its normal geometry.
    MakeFrame();
    // This start reads the file left by the last case, so the maximised case has to stay last in
    // the loop.
    ASSERT_TRUE(frame->IsMaximized());
    frame->Maximize(false);
    ASSERT_TRUE(WaitFor([&] { return !frame->IsMaximized(); }));
    EXPECT_EQ(SettledFrameOnScreen(frame), wxRect(maximised.x, maximised.y, maximised.width, maximised.height));
}

TEST_F(PlacementTest, TheOptionsAndBrowseDialogsOpenCentredOverTheirParent)
{
    MakeFrame();  // first run: the Options dialog comes up
    OptionsDlg* dlg = frame->OpenOptionsDialog();
    ASSERT_NE(dlg, nullptr);
    ASSERT_TRUE(WaitFor([&] { return dlg->IsShown(); }));
    const wxRect main = SettledFrameOnScreen(frame);
    const wxRect options = SettledFrameOnScreen(dlg);
    EXPECT_TRUE(CentredOver(options, main));

    // The file dialog is GTK's own: it is found among GTK's windows.
    wxRect browse, browseParent;
    bool seen = false;
    // Queued before the click because the click does not return while the file dialog is open; the
    // dialog's own modal loop runs this. The locals captured by reference are still alive then.
    dlg->CallAfter([&] {
        GtkWidget* files = nullptr;
        WaitFor([&] {
            GList* all = gtk_window_list_toplevels();
            for (GList* i = all; i; i = i->next)
                if (GTK_IS_FILE_CHOOSER_DIALOG(i->data) && gtk_widget_get_mapped(GTK_WIDGET(i->data)))
                    files = GTK_WIDGET(i->data);
            // Frees the list alone; the windows in it belong to GTK.
            g_list_free(all);
            return files != nullptr;
        });
        if (!files)
            return;
        seen = true;
        // The file chooser goes on filling itself; its frame stands once mapped.
        PumpFor(300);
        GdkRectangle r;
        gdk_window_get_frame_extents(gtk_widget_get_window(files), &r);
        browse = wxRect(r.x, r.y, r.width, r.height);
        browseParent = FrameOnScreen(dlg);
        // Cancelling ends the modal loop, which lets the ProcessEvent call below return. All
        // measurements must be taken before this.
        gtk_dialog_response(GTK_DIALOG(files), GTK_RESPONSE_CANCEL);
    });
    auto* button = Find<wxButton>("ButtonBrowse", dlg);
    wxCommandEvent click(wxEVT_BUTTON, button->GetId());
    click.SetEventObject(button);
    button->GetEventHandler()->ProcessEvent(click);
    // Without this check, a file dialog that was never found would leave two empty rectangles that
    // count as centred.
    ASSERT_TRUE(seen);
    // GTK centres its own dialog by the window inside the frame: a title
    // bar's height of difference is still centred.
    EXPECT_TRUE(CentredOver(browse, browseParent, 32));
}

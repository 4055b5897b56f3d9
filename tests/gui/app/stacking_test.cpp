/*
 * Checks which window stands in front by comparing stacking indices, where a higher index is
 * nearer the top. The first test needs a window manager and the second needs a display without
 * one, so a single run skips one of them. Since stacking settles some time after a request, the
 * order is polled with WaitFor instead of being read once.
 */
#include <gtest/gtest.h>
#include <wx/textdlg.h>

#include "FrameFixture.h"
#include "ScreenGeometry.h"
#include "app/FrameIds.h"
#include "chatui/ChannelListDlg.h"
#include "chatui/PrivmsgDlg.h"
#include "chatui/ServerDlg.h"
#include "chatui/WxChatView.h"

using namespace guitest;

// How the free-standing windows stack against the main window and its
// modal prompts, as the X server has them after the window manager settled.
class StackingTest : public FrameTest {
protected:
    void SetUp() override
    {
        // A window manager that supports frame extents announces this hint on the root window, so
        // its absence is taken to mean that none is running.
        if (!gdk_x11_screen_supports_net_wm_hint(gdk_screen_get_default(),
                                                 gdk_atom_intern_static_string("_NET_FRAME_EXTENTS")))
            GTEST_SKIP() << "needs a window manager";
    }
};

TEST_F(StackingTest, ChatWindowsGoBehindTheMainWindowAndPromptsComeAboveThemAll)
{
    WriteSettings(UserSettings{});
    MakeFrame();
    WxChatView* chat = frame->WxView();
    auto* peer = WxChatView::WindowOf(chat->CreatePrivateWindow("peer", false));
    chat->OpenChannelList();
    wxCommandEvent showStatus(wxEVT_MENU, ID_MENU_SHOW_STATUS);
    frame->ProcessWindowEvent(showStatus);
    std::vector<wxTopLevelWindow*> others{peer, chat->ChannelList(), chat->StatusWindow()};
    for (wxTopLevelWindow* w : others) {
        // Waits for each window to settle first, so that a late placement does not disturb the
        // order checked below.
        SettledFrameOnScreen(w);
        EXPECT_EQ(WindowType(w), "_NET_WM_WINDOW_TYPE_NORMAL") << w->GetTitle();
    }

    // A user can bring the main window in front of them.
    frame->Raise();
    EXPECT_TRUE(WaitFor([&] {
        for (wxTopLevelWindow* w : others)
            if (StackingIndex(frame) < StackingIndex(w))
                return false;
        return true;
    }));

    // With a private window in front, the main window's prompt still comes
    // above everything.
    peer->Raise();
    ASSERT_TRUE(WaitFor([&] { return StackingIndex(peer) > StackingIndex(frame); }));
    bool prompted = false, onTop = false;
    // Queued before the menu event because ProcessWindowEvent below does not return while the
    // prompt is modal. The prompt's own loop runs this lambda, and EndModal then lets the call
    // return, so the captured locals are still alive.
    frame->CallAfter([&] {
        wxTextEntryDialog* prompt = nullptr;
        WaitFor([&] {
            for (wxWindow* w : wxTopLevelWindows)
                if (auto* p = dynamic_cast<wxTextEntryDialog*>(w); p && p->IsShown())
                    prompt = p;
            return prompt && !FrameOnScreen(prompt).IsEmpty();
        });
        // With no prompt found there is nothing to close; prompted stays false and the assertion
        // after the event reports it.
        if (!prompt)
            return;
        prompted = true;
        onTop = WaitFor([&] {
            // The cast gives the braced list one element type, without which the loop would not
            // compile.
            for (wxTopLevelWindow* w : {static_cast<wxTopLevelWindow*>(frame), others[0], others[1], others[2]})
                if (StackingIndex(prompt) < StackingIndex(w))
                    return false;
            return true;
        });
        prompt->EndModal(wxID_CANCEL);
    });
    wxCommandEvent join(wxEVT_MENU, ID_MENU_JOIN_CHANNEL);
    frame->ProcessWindowEvent(join);
    ASSERT_TRUE(prompted) << "Join Channel asks for a channel name";
    EXPECT_TRUE(onTop);
}

// These run on a display without a window manager (see tests/CMakeLists.txt).
TEST(NoWindowManager, TheFirstRunOptionsDialogComesUpInFrontOfTheMainWindow)
{
    if (gdk_x11_screen_supports_net_wm_hint(gdk_screen_get_default(),
                                            gdk_atom_intern_static_string("_NET_FRAME_EXTENTS")))
        GTEST_SKIP() << "needs a display without a window manager";
    TempWorkDir dir;
    auto* frame = new VandorClientFrm(ClosedEndpoints());
    frame->ShowAtStartUp();
    ASSERT_TRUE(WaitFor([&] { return frame->StartUpPlacementDone(); }));
    OptionsDlg* dlg = frame->OpenOptionsDialog();
    ASSERT_NE(dlg, nullptr);
    EXPECT_FALSE(frame->IsEnabled());
    EXPECT_TRUE(WaitFor([&] { return dlg->IsShown() && StackingIndex(dlg) > StackingIndex(frame); }));
    const wxRect main = FrameOnScreen(frame), options = FrameOnScreen(dlg);
    EXPECT_TRUE(main.Contains(options)) << "centred over the main window";
    bool gone = false;
    frame->Bind(wxEVT_DESTROY, [&gone, frame](wxWindowDestroyEvent& ev) {
        // Destroy events of child windows also travel up to the frame, so only the frame's own
        // event counts.
        gone = gone || ev.GetWindow() == frame;
        ev.Skip();
    });
    frame->ExitProgram();
    // The wait keeps gone in scope until the handler that writes to it has run.
    EXPECT_TRUE(WaitFor([&] { return gone; }));
}

/*
 * Exercises the main window's close, reopen and exit paths while a tray icon exists. Closing hides
 * the window if the icon is installed and minimises it if it is not, while the exit command, sent
 * to the tray icon, destroys it. Each test writes settings, builds the frame, acts, then polls
 * with WaitFor where the window manager or event loop finishes the work later.
 */
#include <gtest/gtest.h>

#include "FrameFixture.h"

using namespace guitest;

// These run on a display with a notification area (see tests/CMakeLists.txt).
class TrayTest : public FrameTest {};

TEST_F(TrayTest, CloseHidesAndOpenBringsTheWindowBack)
{
    ASSERT_TRUE(wxTaskBarIcon::IsAvailable()) << "this test needs a display with a notification area";
    UserSettings s;
    WriteSettings(s);
    MakeFrame();
    ASSERT_TRUE(frame->HasTrayIcon());
    // The window manager settles the window's size on its own time.
    ASSERT_TRUE(WaitFor([&] { return frame->GetSize() == wxSize(1000, 750); }));
    // Taken only once the size has settled; an earlier reading could differ from the size the
    // window has when it comes back.
    wxRect before = frame->GetScreenRect();
    frame->Close();
    Pump();
    EXPECT_FALSE(frame->IsShown());
    frame->OpenFromTray();
    EXPECT_TRUE(WaitFor([&] { return frame->IsShown(); }));
    EXPECT_TRUE(WaitFor([&] { return frame->GetSize() == before.GetSize(); }));
    frame->Iconize(true);
    ASSERT_TRUE(WaitFor([&] { return frame->IsIconized(); }));
    frame->OpenFromTray();
    EXPECT_TRUE(WaitFor([&] { return !frame->IsIconized(); }));
}

// A tray that has not taken the icon (on Windows, a shell that is not up
// yet) is no way back, so closing must not hide the window.
TEST_F(TrayTest, CloseMinimisesWhileTheTrayHoldsNoIcon)
{
    ASSERT_TRUE(wxTaskBarIcon::IsAvailable());
    WriteSettings(UserSettings{});
    MakeFrame();
    ASSERT_TRUE(WaitFor([&] { return frame->GetSize() == wxSize(1000, 750); }));
    ASSERT_TRUE(frame->TrayIcon()->IsIconInstalled());
    frame->TrayIcon()->RemoveIcon();
    ASSERT_FALSE(frame->TrayIcon()->IsIconInstalled());
    frame->Close();
    EXPECT_TRUE(WaitFor([&] { return frame->IsIconized(); }));
    // A minimised window still counts as shown, so this is what tells minimising from hiding.
    EXPECT_TRUE(frame->IsShown());
}

TEST_F(TrayTest, ExitEndsTheProgramWhileHiddenAndWritesTheLayout)
{
    ASSERT_TRUE(wxTaskBarIcon::IsAvailable());
    UserSettings s;
    WriteSettings(s);
    MakeFrame();
    frame->Close();
    Pump();
    ASSERT_FALSE(frame->IsShown());
    bool gone = false;
    // Destroy events of child windows propagate up to the frame, so the handler compares the
    // window and ignores the children's.
    frame->Bind(wxEVT_DESTROY, [&gone, f = frame](wxWindowDestroyEvent& ev) {
        gone = gone || ev.GetWindow() == f;
        ev.Skip();
    });
    wxCommandEvent exitCommand(wxEVT_MENU, 1001);
    frame->TrayIcon()->ProcessEvent(exitCommand);
    ASSERT_TRUE(WaitFor([&] { return gone; }));
    // The frame has been deleted, so the fixture's pointer must not be used again.
    frame = nullptr;
    EXPECT_TRUE(std::filesystem::exists(kLayoutFileName));
}

TEST_F(TrayTest, ExitWhileAPromptIsOpenEndsTheProgramOnceThePromptIsGone)
{
    ASSERT_TRUE(wxTaskBarIcon::IsAvailable());
    WriteSettings(UserSettings{});
    MakeFrame();
    bool gone = false;
    frame->Bind(wxEVT_DESTROY, [&gone, f = frame](wxWindowDestroyEvent& ev) {
        gone = gone || ev.GetWindow() == f;
        ev.Skip();
    });
    bool prompted = false;
    // Queued before the join command because that command blocks in the prompt's modal loop; this
    // callback runs from inside that loop.
    frame->CallAfter([&] {
        wxDialog* prompt = nullptr;
        WaitFor([&] {
            for (wxWindow* w : wxTopLevelWindows)
                if (auto* d = dynamic_cast<wxDialog*>(w); d && d->IsModal())
                    prompt = d;
            return prompt != nullptr;
        });
        if (!prompt)
            return;
        prompted = true;
        wxCommandEvent exitCommand(wxEVT_MENU, 1001);
        frame->TrayIcon()->ProcessEvent(exitCommand);
        Pump();
        // The prompt goes away with the program.
        WaitFor([&] { return !prompt->IsModal(); }, 2000);
        // Ends a prompt that outlived the wait, so ProcessWindowEvent returns and the test can
        // fail instead of hanging.
        if (prompt->IsModal())
            prompt->EndModal(wxID_CANCEL);
    });
    wxCommandEvent join(wxEVT_MENU, 1069);  // Join Channel asks for a name
    frame->ProcessWindowEvent(join);
    ASSERT_TRUE(prompted);
    EXPECT_TRUE(WaitFor([&] { return gone; }));
    if (gone)
        frame = nullptr;
    EXPECT_TRUE(std::filesystem::exists(kLayoutFileName));
}

#include <gtest/gtest.h>

#include "FrameFixture.h"
#include "ScreenGeometry.h"
#include "tests/common/ChildProcess.h"

using namespace guitest;

// A notification area that comes after the program and goes while it runs
// (a panel started late, crashed or switched off). These start and stop
// their own tray, so they run on a display of their own without one.
class PanelRestartTest : public FrameTest {
protected:
    void SetUp() override
    {
        if (wxTaskBarIcon::IsAvailable())
            GTEST_SKIP() << "needs a display without a notification area";
    }
    void TearDown() override
    {
        FrameTest::TearDown();
        tray.Stop();
    }

    void StartTray()
    {
        tray = testkit::ChildProcess("/usr/bin/trayer", {"--SetDockType", "true", "--expand", "false"},
                                     testkit::ChildProcess::Output::Discard);
        ASSERT_TRUE(WaitFor([] { return wxTaskBarIcon::IsAvailable(); }, 10000));
    }

    // Windows inside the notification area's own windows (trayer's), read
    // from the X server: the icons it holds.
    static int IconsInTray()
    {
        Display* dpy = XDisplayOfTests();
        std::function<int(Window, bool)> count = [&](Window w, bool inTray) {
            Window root = 0, parent = 0, *children = nullptr;
            unsigned n = 0;
            if (!XQueryTree(dpy, w, &root, &parent, &children, &n))
                return 0;
            int total = 0;
            for (unsigned i = 0; i < n; ++i) {
                bool childInTray = inTray;
                XClassHint hint{};
                if (!inTray && XGetClassHint(dpy, children[i], &hint)) {
                    childInTray = hint.res_class && std::string(hint.res_class) == "trayer";
                    XFree(hint.res_name);
                    XFree(hint.res_class);
                }
                total += (inTray ? 1 : 0) + count(children[i], childInTray);
            }
            if (children)
                XFree(children);
            return total;
        };
        return count(DefaultRootWindow(dpy), false);
    }

    testkit::ChildProcess tray;
};

TEST_F(PanelRestartTest, ALateTrayGetsTheIconAndAGoneTrayNoLongerHidesTheWindow)
{
    WriteSettings(UserSettings{});
    MakeFrame();
    // No tray yet: closing minimises.
    frame->Close();
    ASSERT_TRUE(WaitFor([&] { return frame->IsIconized(); }));
    EXPECT_TRUE(frame->IsShown());
    frame->OpenFromTray();
    ASSERT_TRUE(WaitFor([&] { return !frame->IsIconized(); }));

    StartTray();
    const int before = IconsInTray();
    EXPECT_TRUE(WaitFor([&] { return frame->TrayIcon()->ShownInTray() && IconsInTray() > before; }, 5000))
        << "the tray that came late did not get the icon";
    frame->Close();
    Pump();
    EXPECT_FALSE(frame->IsShown());

    // The tray goes while the window is hidden in it: the window comes back
    // minimised, and closing it now minimises it again instead of hiding it.
    tray.Stop();
    ASSERT_TRUE(WaitFor([] { return !wxTaskBarIcon::IsAvailable(); }));
    EXPECT_TRUE(WaitFor([&] { return frame->IsShown() && frame->IsIconized(); }, 5000));
    frame->OpenFromTray();
    ASSERT_TRUE(WaitFor([&] { return !frame->IsIconized(); }));
    frame->Close();
    EXPECT_TRUE(WaitFor([&] { return frame->IsIconized(); }));
    EXPECT_TRUE(frame->IsShown());
}

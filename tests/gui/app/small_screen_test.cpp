/*
 * Starts the main window from a stored layout that cannot fit a 1024x600 screen, then checks the
 * window's real rectangle and the layout read back from the file once the frame is destroyed.
 */
#include <gtest/gtest.h>
#include <wx/display.h>

#include "FrameFixture.h"
#include "ScreenGeometry.h"

using namespace guitest;

// A layout saved on a bigger screen, started on a 1024x600 one (see
// gui.app.small-screen in tests/CMakeLists.txt), under openbox and xfwm4.
class SmallScreenTest : public FrameTest {
protected:
    void SetUp() override
    {
        if (wxDisplay(0u).GetGeometry().GetSize() != wxSize(1024, 600))
            GTEST_SKIP() << "needs a 1024x600 screen";
    }
};

TEST_F(SmallScreenTest, ALayoutFromABiggerScreenOpensWholeOnScreenAndIsStoredSo)
{
    WriteSettings(UserSettings{});
    // The corner 1800,1000 lies past both edges of 1024x600 and the size 1600x1000 exceeds the
    // screen both ways, so the frame has to be moved and shrunk to pass.
    WindowLayout saved;
    saved.x = 1800;
    saved.y = 1000;
    saved.width = 1600;
    saved.height = 1000;
    saved.mainSash = 300;
    saved.browserSash = 692;
    saved.detailsSash = 150;
    saved.serverColumns = {200, 60, 60, 50, 40};
    saved.playerColumns = {100, 40, 40, 40};
    saved.infoColumns = {80, 120};
    ASSERT_TRUE(WriteWindowLayoutFile(kLayoutFileName, saved));

    MakeFrame();
    const wxRect screen = wxDisplay(0u).GetGeometry();
    const wxRect onScreen = SettledFrameOnScreen(frame);
    EXPECT_TRUE(screen.Contains(onScreen)) << "the frame stands at " << onScreen.x << "," << onScreen.y << " "
                                           << onScreen.width << "x" << onScreen.height;

    DestroyFrame();  // as Exit does
    // If the frame had not rewritten the file, the 1800,1000 corner would still be in it and the
    // last check would fail.
    auto stored = ReadWindowLayoutFile(kLayoutFileName);
    ASSERT_TRUE(stored);
    EXPECT_EQ(stored->maximised, 0) << "a maximised state the user never chose";
    EXPECT_TRUE(screen.Contains(wxRect(stored->x, stored->y, stored->width, stored->height)))
        << stored->x << "," << stored->y << " " << stored->width << "x" << stored->height;
}

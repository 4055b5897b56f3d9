/*
 * Checks with tables of rectangles how windows are placed on the monitors present now.
 * FitOnWorkAreas picks a work area, then shrinks and moves a saved window into it, while
 * CentredBeside centres a window of a given size on the monitor that shows a reference window.
 * Both pick by the largest overlap and fall back to the first area in the list, so the order of
 * the areas matters.
 */
#include <gtest/gtest.h>

#include "base/ScreenFit.h"

namespace {

struct FitCase {
    const char* what;
    ScreenRect saved;
    std::vector<ScreenRect> areas;
    ScreenRect expected;
};

class ScreenFitTest : public ::testing::TestWithParam<FitCase> {};

const ScreenRect kSmall{0, 0, 1024, 576};      // 1024x600 less a 24-pixel panel
const ScreenRect kRight{1920, 0, 1280, 1024};  // a second monitor to the right

}  // namespace

TEST_P(ScreenFitTest, Fits)
{
    const FitCase& c = GetParam();
    EXPECT_EQ(FitOnWorkAreas(c.saved, c.areas), c.expected) << c.what;
}

// Size is settled before position. In the unplugged case no area overlaps the window, so the first
// is taken: height 600 is cut to 576, x becomes 1024 - 800 = 224 and y becomes 0. Across two
// monitors, 1700 to 2700 has 220 columns on the first and 780 on the second, so x moves to 1920.
INSTANTIATE_TEST_SUITE_P(
    Cases, ScreenFitTest,
    ::testing::Values(
        FitCase{"a window that fits stays", {100, 50, 800, 500}, {kSmall}, {100, 50, 800, 500}},
        FitCase{"exactly the work area stays", {0, 0, 1024, 576}, {kSmall}, {0, 0, 1024, 576}},
        FitCase{"from a bigger screen: shrunk and moved in", {1800, 1000, 1600, 1000}, {kSmall}, {0, 0, 1024, 576}},
        FitCase{"hanging over the right edge moves left", {600, 100, 600, 400}, {kSmall}, {424, 100, 600, 400}},
        FitCase{"above the top moves down", {10, -40, 600, 400}, {kSmall}, {10, 0, 600, 400}},
        FitCase{"wider only: height and y kept", {-300, 20, 1500, 300}, {kSmall}, {0, 20, 1024, 300}},
        FitCase{"on the second monitor stays", {2000, 100, 1000, 800}, {{0, 0, 1920, 1080}, kRight},
                {2000, 100, 1000, 800}},
        FitCase{"across two monitors goes to the one it covers most", {1700, 100, 1000, 800},
                {{0, 0, 1920, 1080}, kRight}, {1920, 100, 1000, 800}},
        FitCase{"on an unplugged monitor goes to the first", {5000, 100, 800, 600}, {kSmall, kRight},
                {224, 0, 800, 576}},
        FitCase{"no size at all gets one pixel", {10, 10, 0, -5}, {kSmall}, {10, 10, 1, 1}},
        FitCase{"far-out values do not overflow", {2147483000, 2147483000, 2147483000, 2147483000}, {kSmall},
                {0, 0, 1024, 576}},
        FitCase{"no work area known: as saved", {1800, 1000, 1600, 1000}, {}, {1800, 1000, 1600, 1000}}));

// The result is centred on the monitor, not over the reference: on the second one, x is 1920 +
// (1280 - 600) / 2 = 2260 and y is (1024 - 500) / 2 = 262. A size too big for the monitor is kept,
// unlike in FitOnWorkAreas.
TEST(CentredBeside, OpensOnTheMonitorThatShowsTheMainWindow)
{
    const std::vector<ScreenRect> two{{0, 0, 1920, 1080}, kRight};
    struct Case {
        ScreenRect reference;
        std::optional<ScreenRect> expected;
    } cases[] = {
        {{100, 100, 800, 600}, ScreenRect{660, 290, 600, 500}},        // on the first monitor
        {{2000, 100, 800, 600}, ScreenRect{2260, 262, 600, 500}},      // on the second
        {{1700, 100, 1000, 600}, ScreenRect{2260, 262, 600, 500}},     // mostly on the second
        {{-5000, -5000, 10, 10}, ScreenRect{660, 290, 600, 500}},      // on none: the first
    };
    for (const Case& c : cases)
        EXPECT_EQ(CentredBeside(c.reference, 600, 500, two), c.expected) << c.reference.x;
    // Larger than the monitor: its corner stays on it.
    EXPECT_EQ(CentredBeside({2000, 100, 800, 600}, 1500, 1200, two), (ScreenRect{1920, 0, 1500, 1200}));
    EXPECT_EQ(CentredBeside({0, 0, 10, 10}, 600, 500, {}), std::nullopt);
}

// The chat view's rows as Pango shapes them: drawn at the size they were
// measured at, whatever the desktop's text scaling (GDK_DPI_SCALE; run once
// more with it at 1.5), and hit-tested in the order right-to-left text is
// shown.
#include <gdk/gdk.h>
#include <wx/dcmemory.h>
#include <wx/image.h>

#include <cstdlib>

#include "../ChatTestUtil.h"

using namespace chattest;

namespace {

// The horizontal extent of the pixels near `colour` in the rows [top, top + height).
struct Extent {
    int left = -1;
    int right = -1;
};

Extent Find(ChatCtrl* view, ChatRgb colour, int top, int height)
{
    const wxSize size = view->GetClientSize();
    wxBitmap bmp(size.x, size.y);
    {
        wxMemoryDC dc(bmp);
        view->Render(dc);
    }
    const wxImage img = bmp.ConvertToImage();
    Extent e;
    for (int y = std::max(top, 0); y < std::min(top + height, size.y); ++y) {
        for (int x = 0; x < size.x; ++x) {
            if (std::abs(img.GetRed(x, y) - colour.r) + std::abs(img.GetGreen(x, y) - colour.g) +
                    std::abs(img.GetBlue(x, y) - colour.b) < 90) {
                e.left = e.left < 0 ? x : std::min(e.left, x);
                e.right = std::max(e.right, x);
            }
        }
    }
    return e;
}

class TextScaling : public PageFixture {};

// Wrapping, drawing and the mouse use one measure: a long line of words
// fills its rows to the view's right edge (not two thirds of it when the
// text is scaled), and the character under a point is the one drawn there.
TEST_F(TextScaling, RowsAreDrawnAndHitAtTheWidthTheyWrapAt)
{
    const char* scale = std::getenv("GDK_DPI_SCALE");
    if (scale && std::atof(scale) > 1.0) {
        const double dpi = gdk_screen_get_resolution(gdk_screen_get_default());
        EXPECT_NEAR(dpi, 96.0 * std::atof(scale), 1.0);
    }
    std::string words;
    for (int i = 0; i < 120; ++i)
        words += "wordy ";
    page->AppendChatText("\r\n\x03" "4" + words, ChatStyle::Message);
    ASSERT_TRUE(guitest::WaitFor([&] { return AtEnd(View()) && !View()->ScrollToEndPending(); }));
    View()->ScrollToLine(0);
    guitest::Pump();
    const int rowHeight = View()->RowHeight();
    const int width = View()->GetClientSize().x;
    const Extent row = Find(View(), kChatPalette[4], rowHeight, rowHeight);  // the first row of the line
    ASSERT_GE(row.right, 0);
    // At most one word ("wordy " at this size) short of the right edge.
    EXPECT_GT(row.right, width - 2 * kChatLeftMargin - 80 * rowHeight / 17) << "width " << width;
    EXPECT_LT(row.right, width);

    // The pointer on the drawn end of the row is at the end of its last word.
    const ChatPosition at = View()->PositionAt({row.right, rowHeight + rowHeight / 2});
    EXPECT_EQ(at.line, 1u);
    const std::string_view text = View()->Store().LineText(1);
    ASSERT_GT(at.byte, 0u);
    ASSERT_LT(at.byte, text.size());
    EXPECT_EQ(text.substr(at.byte - 1, 2), "y ") << at.byte;
}

class RightToLeft : public PageFixture {};

// Dragging over the whole of a right-to-left run, either way, selects
// exactly that run, whatever order its characters are shown in.
TEST_F(RightToLeft, DraggingAcrossARunSelectsIt)
{
    const std::string arabic = "\xD9\x85\xD8\xB1\xD8\xAD\xD8\xA8\xD8\xA7 \xD8\xA8\xD9\x83\xD9\x85";
    page->AppendChatText("\r\nabc \x03" "4" + arabic + "\x03" " xyz", ChatStyle::Message);
    ASSERT_TRUE(guitest::WaitFor([&] { return AtEnd(View()) && !View()->ScrollToEndPending(); }));
    View()->ScrollToLine(0);
    guitest::Pump();
    const int rowHeight = View()->RowHeight();
    const int y = rowHeight + rowHeight / 2;
    const Extent run = Find(View(), kChatPalette[4], rowHeight, rowHeight);
    ASSERT_GT(run.right - run.left, 20);
    const wxPoint left(run.left + 1, y), right(run.right - 1, y);
    for (const auto& [from, to] : {std::pair{left, right}, std::pair{right, left}}) {
        Mouse(View(), wxEVT_LEFT_DOWN, from, true);
        Mouse(View(), wxEVT_MOTION, to, true);
        Mouse(View(), wxEVT_LEFT_UP, to, false);
        EXPECT_EQ(View()->GetSelectedText(), arabic) << from.x << " to " << to.x;
    }
}

}  // namespace

// The chat view: styled runs, drawing, the scroll-follow rule, the wheel,
// "Clear", selection and copying, web addresses.
#include <wx/clipbrd.h>
#include <wx/dcmemory.h>
#include <wx/dcscreen.h>
#include <wx/image.h>
#include <wx/process.h>
#include <wx/utils.h>

#include <cstdlib>
#include <filesystem>
#include <functional>
#include <fstream>

#include "ChatTestUtil.h"

using namespace chattest;

namespace {

std::string RunText(const ChatLineStore& s, size_t line, size_t run)
{
    const ChatRun r = s.Run(line, run);
    return std::string(s.LineText(line).substr(r.begin, r.end - r.begin));
}

class ChatView : public PageFixture {};

TEST_F(ChatView, RunsCarryColoursAndWeights)
{
    page->AppendChatText("\r\n[12:00:00] <ann> \x03" "4,1hi\x02" " bold\x0F" " reset\x11" "mono\x11"
                         "\x03" "4\x16" "rev\x03" "\x1E" "gone",
                         ChatStyle::Event);
    page->AppendChatText(" continued", ChatStyle::Alert);
    const ChatLineStore& s = View()->Store();
    ASSERT_EQ(s.LineCount(), 2u);
    EXPECT_EQ(s.LineText(0), "");
    const struct {
        std::string text;
        ChatRgb fg, bg;
        uint8_t flags;
    } expected[] = {
        {"[12:00:00] <ann> ", kEventStyleColour, kChatBackground, 0},
        {"hi", kChatPalette[4], kChatPalette[1], 0},
        {" bold", kChatPalette[4], kChatPalette[1], kRunBold},
        {" reset", kChatResetText, kChatBackground, 0},
        {"mono", kChatResetText, kChatBackground, kRunMonospace},
        {"rev", kChatBackground, kChatPalette[4], 0},  // reversed: white on red
        {"gone", kChatBackground, kEventStyleColour, kRunStrike},  // a bare 0x03 ends the colours
        {" continued", kAlertStyleColour, kChatBackground, 0},
    };
    ASSERT_EQ(s.RunCount(1), std::size(expected));
    for (size_t i = 0; i < std::size(expected); ++i) {
        const ChatRun r = s.Run(1, i);
        EXPECT_EQ(RunText(s, 1, i), expected[i].text) << i;
        EXPECT_EQ(r.style.text, expected[i].fg) << i;
        EXPECT_EQ(r.style.background, expected[i].bg) << i;
        EXPECT_EQ(r.style.flags, expected[i].flags) << i;
    }
}

TEST_F(ChatView, DrawsRunsInTheirColours)
{
    page->AppendChatText("\r\n[12:00:00] <ann> \x03" "4,1 RED ON BLACK \x0F" "plain", ChatStyle::Event);
    guitest::Pump();
    const wxSize size = View()->GetClientSize();
    wxBitmap bmp(size.x, size.y);
    {
        wxMemoryDC dc(bmp);
        View()->Render(dc);
    }
    const wxImage img = bmp.ConvertToImage();
    int red = 0, black = 0, eventBlue = 0;
    for (int y = 0; y < std::min(size.y, 40); ++y) {
        for (int x = 0; x < size.x; ++x) {
            const int r = img.GetRed(x, y), g = img.GetGreen(x, y), b = img.GetBlue(x, y);
            red += r > 200 && g < 60 && b < 60;
            black += r == 0 && g == 0 && b == 0;
            eventBlue += b > 120 && r < 60 && g < 60;
        }
    }
    EXPECT_GT(red, 20);
    EXPECT_GT(black, 200);  // the black background box
    EXPECT_GT(eventBlue, 20);
}

// What the view draws must reach the screen itself, not only its own picture:
// read back from the X server, the red run is there (a view made a window of
// X11's own stayed blank there while its picture was right).
TEST_F(ChatView, WhatItDrawsReachesTheScreen)
{
#ifdef _WIN32
    GTEST_SKIP() << "X11 only: under Wine the screen cannot be read back this way";
#endif
    page->AppendChatText("\r\n[12:00:00] <ann> \x03" "4,1 RED ON BLACK \x0F" "plain", ChatStyle::Event);
    ASSERT_TRUE(guitest::WaitFor([&] { return View()->IsShownOnScreen(); }));
    guitest::PumpFor(300);
    const wxSize size = View()->GetClientSize();
    wxBitmap shot(size);
    {
        wxScreenDC screen;
        wxMemoryDC mem(shot);
        const wxPoint at = View()->GetScreenPosition();
        mem.Blit(0, 0, size.x, size.y, &screen, at.x, at.y);
    }
    const wxImage img = shot.ConvertToImage();
    int red = 0;
    for (int y = 0; y < size.y; ++y)
        for (int x = 0; x < size.x; ++x)
            red += img.GetRed(x, y) > 200 && img.GetGreen(x, y) < 60 && img.GetBlue(x, y) < 60;
    EXPECT_GT(red, 20);
}

TEST_F(ChatView, ViewAtTheEndFollows)
{
    AddLines(300);
    ASSERT_TRUE(guitest::WaitFor([&] { return AtEnd(View()) && View()->FirstVisibleLine() > 250; }));
    AddLines(50, "more ");
    EXPECT_TRUE(guitest::WaitFor([&] { return AtEnd(View()) && View()->FirstVisibleLine() > 300; }));
}

TEST_F(ChatView, ScrolledUpViewKeepsItsFirstLine)
{
    AddLines(200);
    ASSERT_TRUE(guitest::WaitFor([&] { return AtEnd(View()); }));
    Wheel(View(), 120);
    guitest::Pump();
    const size_t first = View()->FirstVisibleLine();
    ASSERT_FALSE(ScrollAtEnd(View()->GetScrollSnapshot()));
    for (int batch = 0; batch < 10; ++batch) {
        AddLines(100, "burst ");
        guitest::Pump();
        ASSERT_EQ(View()->FirstVisibleLine(), first) << "batch " << batch;
    }
    EXPECT_EQ(View()->ReadScrollInfo().maximum, 1201);

    // Back at the end (End key), new text is followed again.
    Key(View(), WXK_END);
    guitest::Pump();
    ASSERT_TRUE(ScrollAtEnd(View()->GetScrollSnapshot()));
    AddLines(20, "after ");
    EXPECT_TRUE(guitest::WaitFor([&] { return AtEnd(View()) && View()->FirstVisibleLine() > 1150; }));
}

TEST_F(ChatView, WheelScrollsFiveLinesPerNotch)
{
    AddLines(300);
    ASSERT_TRUE(guitest::WaitFor([&] { return AtEnd(View()); }));
    const struct {
        int rotation;
        int move;
    } notches[] = {{120, -5}, {30, -5}, {480, -5}, {-120, 5}, {-1, 5}, {0, 0}};
    Wheel(View(), 120 * 4);  // leave room both ways
    for (const auto& n : notches) {
        const long before = static_cast<long>(View()->FirstVisibleLine());
        Wheel(View(), n.rotation);
        EXPECT_EQ(static_cast<long>(View()->FirstVisibleLine()) - before, n.move) << n.rotation;
    }
}

TEST_F(ChatView, ClearThenTextFollowsTheEnd)
{
    AddLines(300);
    ASSERT_TRUE(guitest::WaitFor([&] { return AtEnd(View()); }));
    Wheel(View(), 120);
    ASSERT_FALSE(ScrollAtEnd(View()->GetScrollSnapshot()));

    wxCommandEvent clear(wxEVT_MENU, ChatCtrl::kClearId);
    View()->GetEventHandler()->ProcessEvent(clear);
    EXPECT_EQ(View()->Store().LineCount(), 1u);
    EXPECT_TRUE(ScrollAtEnd(View()->GetScrollSnapshot()));

    AddLines(300, "new ");
    EXPECT_TRUE(guitest::WaitFor([&] { return AtEnd(View()) && View()->FirstVisibleLine() > 250; }));
}

TEST_F(ChatView, ChatMenuItems)
{
    AddLines(3);
    auto menu = View()->CreateChatMenu();
    const struct {
        int id;
        const char* label;
    } items[] = {{wxID_CUT, "Cu&t"}, {wxID_COPY, "&Copy"}, {wxID_PASTE, "&Paste"},
                 {wxID_SEPARATOR, ""}, {wxID_SELECTALL, "Select &All"}, {ChatCtrl::kClearId, "Clear"}};
    ASSERT_EQ(menu->GetMenuItemCount(), 6u);
    for (size_t i = 0; i < 6; ++i) {
        const wxMenuItem* item = menu->FindItemByPosition(i);
        EXPECT_EQ(item->GetId(), items[i].id);
        if (items[i].id != wxID_SEPARATOR) {
            EXPECT_EQ(item->GetItemLabel(), items[i].label);
        }
    }
    EXPECT_FALSE(menu->IsEnabled(wxID_CUT));
    EXPECT_FALSE(menu->IsEnabled(wxID_PASTE));
    EXPECT_FALSE(menu->IsEnabled(wxID_COPY));
    EXPECT_TRUE(menu->IsEnabled(wxID_SELECTALL));
    View()->SelectAll();
    EXPECT_TRUE(View()->CreateChatMenu()->IsEnabled(wxID_COPY));
}

TEST_F(ChatView, SelectionSurvivesNewTextAndCopiesShownCharacters)
{
    page->AppendChatText("\r\nh\xC3\xA9llo \x02world", ChatStyle::Message);  // UTF-8
    page->AppendChatText("\r\ncaf\xE9 \x03" "4cr\xE8me", ChatStyle::Message);  // Windows-1252
    page->AppendChatText("\r\nctl\x01x\tz", ChatStyle::Message);
    View()->SetSelection({1, 1}, {3, 6});
    // A control byte copies as shown (caret notation), a TAB as a TAB.
    const std::string expected = "\xC3\xA9llo world\ncaf\xC3\xA9 cr\xC3\xA8me\nctl^Ax\t";
    EXPECT_EQ(View()->GetSelectedText(), expected);

    AddLines(500);
    guitest::Pump();
    EXPECT_TRUE(View()->HasSelection());
    EXPECT_EQ(View()->GetSelectedText(), expected);

    View()->CopySelection();
    ASSERT_TRUE(wxTheClipboard->Open());
    wxTextDataObject data;
    ASSERT_TRUE(wxTheClipboard->GetData(data));
    wxTheClipboard->Close();
    const wxString pasted = data.GetText();
    const wxScopedCharBuffer utf8 = pasted.ToUTF8();
    EXPECT_EQ(std::string(utf8.data(), utf8.length()), expected);
}

TEST_F(ChatView, MouseDragSelectsAcrossLines)
{
    AddLines(5);
    ASSERT_TRUE(guitest::WaitFor([&] { return AtEnd(View()); }));
    View()->ScrollToLine(0);
    const int rowHeight = View()->RowHeight();
    // From the start of line 2 to a point inside line 4.
    const wxPoint from(1, 2 * rowHeight + rowHeight / 2), to(60, 4 * rowHeight + rowHeight / 2);
    const ChatPosition a = View()->PositionAt(from), b = View()->PositionAt(to);
    ASSERT_LT(a, b);
    Mouse(View(), wxEVT_LEFT_DOWN, from, true);
    Mouse(View(), wxEVT_MOTION, to, true);
    Mouse(View(), wxEVT_LEFT_UP, to, false);
    ASSERT_TRUE(View()->HasSelection());
    const std::string text = View()->GetSelectedText();
    EXPECT_EQ(std::count(text.begin(), text.end(), '\n'), static_cast<long>(b.line - a.line));
    EXPECT_EQ(text.rfind(std::string(View()->Store().LineText(a.line)), 0), 0u) << text;

    Key(View(), 'A', wxMOD_CONTROL);
    EXPECT_EQ(View()->GetSelectedText().substr(0, 1), "\n");  // the empty first line
}

TEST_F(ChatView, ClickOnAnAddressOpensItADragSelects)
{
#ifdef _WIN32
    GTEST_SKIP() << "Linux only: the desktop's handler is xdg-open from PATH";
#else
    guitest::TempWorkDir dir;
    const std::filesystem::path fake = dir.path() / "xdg-open";
    const std::filesystem::path record = dir.path() / "opened.txt";
    std::ofstream(fake) << "#!/bin/sh\nprintf '%s|%s\\n' \"$#\" \"$1\" >> '" << record.string() << "'\n";
    std::filesystem::permissions(fake, std::filesystem::perms::owner_all);
    const std::string oldPath = std::getenv("PATH") ? std::getenv("PATH") : "";
    setenv("PATH", (dir.path().string() + ":" + oldPath).c_str(), 1);

    page->AppendChatText(Line("see www.vandor.net/a?b=1&c=2 ok"), ChatStyle::Message);
    ASSERT_TRUE(guitest::WaitFor([&] { return AtEnd(View()); }));
    const wxPoint over = PointOverAddress(View());
    const int y = over.y;
    ASSERT_GE(over.x, 0);
    EXPECT_EQ(View()->AddressAt(over), "http://www.vandor.net/a?b=1&c=2");
    EXPECT_EQ(View()->AddressAt({over.x, y + View()->RowHeight()}), "");

    // A drag that starts on the address selects and opens nothing.
    const wxPoint beyond(over.x + 80, y);
    Mouse(View(), wxEVT_LEFT_DOWN, over, true);
    Mouse(View(), wxEVT_MOTION, beyond, true);
    Mouse(View(), wxEVT_LEFT_UP, beyond, false);
    EXPECT_TRUE(View()->HasSelection());
    EXPECT_NE(View()->GetSelectedText().find("ww.vandor"), std::string::npos);

    // A click opens it, once.
    Mouse(View(), wxEVT_MOTION, over, false);
    Mouse(View(), wxEVT_LEFT_DOWN, over, true);
    Mouse(View(), wxEVT_LEFT_UP, over, false);
    // The opener writes its record in one line: wait for the line's end.
    std::string all;
    const bool opened = guitest::WaitFor([&] {
        std::ifstream in(record);
        all.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
        return !all.empty() && all.back() == '\n';
    }, 5000);
    guitest::Pump();
    setenv("PATH", oldPath.c_str(), 1);
    ASSERT_TRUE(opened);
    EXPECT_EQ(all, "1|http://www.vandor.net/a?b=1&c=2\n");
    EXPECT_FALSE(View()->HasSelection());
#endif
}

TEST_F(ChatView, KeepChatAtBottomTakesTheLiveEnd)
{
    AddLines(200);
    ASSERT_TRUE(guitest::WaitFor([&] { return AtEnd(View()); }));
    // The snapshot says "scrolled up" but the view is at the end.
    View()->SetScrollSnapshot({0, 100, 10, 5, 5});
    KeepChatAtBottom(View());
    EXPECT_EQ(View()->GetScrollSnapshot(), View()->ReadScrollInfo());
    guitest::Pump();  // its scroll request runs

    // Really scrolled up: nothing changes.
    Wheel(View(), 120);
    const ScrollSnapshot up = View()->GetScrollSnapshot();
    KeepChatAtBottom(View());
    guitest::Pump();
    EXPECT_EQ(View()->GetScrollSnapshot(), up);
    EXPECT_EQ(View()->ReadScrollInfo().position, up.position);
}

TEST_F(ChatView, PageChangeScrollsToTheEndAndFollowsFromThere)
{
    AddLines(200);
    ASSERT_TRUE(guitest::WaitFor([&] { return AtEnd(View()); }));
    Wheel(View(), 120);
    Wheel(View(), 120);
    ASSERT_FALSE(AtEnd(View()));
    EXPECT_TRUE(ScrollChannelPageToEnd(page));
    EXPECT_FALSE(ScrollChannelPageToEnd(nullptr));
    EXPECT_FALSE(ScrollChannelPageToEnd(frame));
    EXPECT_TRUE(guitest::WaitFor([&] { return AtEnd(View()); }));
    // Brought to the end, the page follows new lines again.
    EXPECT_TRUE(ScrollAtEnd(View()->GetScrollSnapshot()));
    const size_t first = View()->FirstVisibleLine();
    AddLines(50, "after ");
    EXPECT_TRUE(guitest::WaitFor([&] { return AtEnd(View()) && View()->FirstVisibleLine() == first + 50; }));
}

// A scroll to the end requested by an append waits for the loop; a user who
// scrolls up before it runs keeps his place.
TEST_F(ChatView, UserScrollBeforeTheQueuedFollowWins)
{
    const struct {
        const char* name;
        std::function<void(ChatCtrl*)> scrollUp;
    } ways[] = {
        {"wheel", [](ChatCtrl* v) { Wheel(v, 120); }},
        {"up key", [](ChatCtrl* v) { Key(v, WXK_UP); }},
        {"page up", [](ChatCtrl* v) { Key(v, WXK_PAGEUP); }},
    };
    AddLines(200);
    for (const auto& way : ways) {
        ASSERT_TRUE(guitest::WaitFor([&] { return AtEnd(View()) && ScrollAtEnd(View()->GetScrollSnapshot()); }))
            << way.name;
        AddLines(1, "queued ");
        ASSERT_TRUE(View()->ScrollToEndPending()) << way.name;
        way.scrollUp(View());
        const size_t first = View()->FirstVisibleLine();
        guitest::Pump();
        EXPECT_EQ(View()->FirstVisibleLine(), first) << way.name;
        EXPECT_FALSE(AtEnd(View())) << way.name;
        Key(View(), WXK_END);
    }
}

// Waits until the window manager has placed and sized the frame: the
// view's size and place stay the same over several loop turns.
void WaitSettled(wxFrame* frame, ChatCtrl* view)
{
    wxRect last;
    for (int same = 0, turns = 0; same < 5 && turns < 200; ++turns) {
        guitest::PumpFor(20);
        const wxRect now(frame->GetScreenPosition(), view->GetClientSize());
        same = now == last ? same + 1 : 0;
        last = now;
    }
}

// The lowest row of pixels drawn in `colour`, or -1.
int LowestRowIn(ChatCtrl* view, ChatRgb colour)
{
    const wxSize size = view->GetClientSize();
    wxBitmap bmp(size.x, size.y);
    {
        wxMemoryDC dc(bmp);
        view->Render(dc);
    }
    const wxImage img = bmp.ConvertToImage();
    for (int y = size.y - 1; y >= 0; --y) {
        for (int x = 0; x < size.x; ++x) {
            if (img.GetRed(x, y) == colour.r && img.GetGreen(x, y) == colour.g && img.GetBlue(x, y) == colour.b)
                return y;
        }
    }
    return -1;
}

TEST_F(ChatView, NewestRowSitsOnTheBottomEdge)
{
    WaitSettled(frame, View());
    // A height that whole rows do not fill, so that a view drawn from the
    // top would leave blank pixels under its last row.
    const int rowHeight = View()->RowHeight();
    const int spare = (View()->GetClientSize().y - 1) % rowHeight;
    frame->SetSize(frame->GetSize() + wxSize(0, rowHeight / 2 - spare));
    WaitSettled(frame, View());
    ASSERT_NE((View()->GetClientSize().y - 1) % rowHeight, 0);

    AddLines(100);
    // The newest line on a red background.
    page->AppendChatText(Line("\x03" "0,4newest line"), ChatStyle::Message);
    ASSERT_TRUE(guitest::WaitFor([&] { return AtEnd(View()) && !View()->ScrollToEndPending(); }));
    EXPECT_EQ(LowestRowIn(View(), kChatPalette[4]), View()->GetClientSize().y - 1);
}

class TallLine : public ChatView {
protected:
    // A line of numbered words ending in an address and a last word.
    std::string Tall(int words)
    {
        std::string text = "<ann>";
        for (int i = 0; i < words; ++i)
            text += " w" + std::to_string(i);
        return text + " http://tall.example/end zzzlast";
    }
};

// At the end a last line taller than the view shows its last rows: what the
// pointer is over is what is drawn there.
TEST_F(TallLine, HitTestingFollowsTheBottomAlignedEnd)
{
    WaitSettled(frame, View());
    AddLines(3);
    page->AppendChatText(Line(Tall(2000)), ChatStyle::Message);
    ASSERT_TRUE(guitest::WaitFor([&] { return AtEnd(View()) && !View()->ScrollToEndPending(); }));
    ASSERT_GT(View()->FirstVisibleRow(), 0u);  // taller than the view

    const std::string_view text = View()->Store().LineText(4);
    const size_t last = text.find("zzzlast");
    const int y = View()->GetClientSize().y - View()->RowHeight() / 2;
    std::string address;
    wxPoint onLastWord(-1, y);
    for (int x = 0; x < View()->GetClientSize().x; x += 2) {
        if (address.empty())
            address = View()->AddressAt({x, y});
        const ChatPosition p = View()->PositionAt({x, y});
        if (onLastWord.x < 0 && p.line == 4 && p.byte > last + 1 && p.byte < last + 6)
            onLastWord.x = x;
    }
    EXPECT_EQ(address, "http://tall.example/end");
    ASSERT_GE(onLastWord.x, 0);
    Mouse(View(), wxEVT_LEFT_DCLICK, onLastWord, true);
    EXPECT_EQ(View()->GetSelectedText(), "zzzlast");

    // The rows above are reached by scrolling up, which leaves the end.
    const size_t row = View()->FirstVisibleRow();
    Wheel(View(), 120);
    EXPECT_EQ(View()->FirstVisibleRow(), row - ChatCtrl::kWheelLines);
    EXPECT_FALSE(ScrollAtEnd(View()->GetScrollSnapshot()));
    Key(View(), WXK_END);
    EXPECT_TRUE(AtEnd(View()));
}

// A view shorter than one wrapped line scrolls through that line row by row.
TEST_F(TallLine, RowsPastAShortViewCanBeScrolledIntoSight)
{
    frame->SetSize(320, 200);
    WaitSettled(frame, View());
    page->AppendChatText(Line(Tall(600)), ChatStyle::Message);
    AddLines(20, "after ");
    ASSERT_TRUE(guitest::WaitFor([&] { return AtEnd(View()) && !View()->ScrollToEndPending(); }));
    View()->ScrollToLine(1);
    const size_t tallBytes = View()->Store().LineText(1).size();
    const wxPoint bottomLeft(kChatLeftMargin + 1, View()->GetClientSize().y - View()->RowHeight() / 2 - 1);
    size_t furthest = 0;
    for (int k = 0; k < 2000 && View()->FirstVisibleLine() == 1; ++k) {
        const ChatPosition p = View()->PositionAt(bottomLeft);
        if (p.line == 1)
            furthest = std::max(furthest, p.byte);
        Key(View(), WXK_DOWN);
    }
    EXPECT_EQ(View()->FirstVisibleLine(), 2u);
    EXPECT_GT(furthest + 200, tallBytes);  // its last row was in sight
    // Back up into it: its last row first.
    Key(View(), WXK_UP);
    EXPECT_EQ(View()->FirstVisibleLine(), 1u);
    EXPECT_GT(View()->FirstVisibleRow(), 0u);
}

TEST_F(ChatView, WrappedLinesAndNarrowViews)
{
    const std::string longText(2000, 'w');
    page->AppendChatText(Line(longText + " and some words " + longText), ChatStyle::Message);
    ASSERT_TRUE(guitest::WaitFor([&] { return AtEnd(View()); }));
    frame->SetSize(200, 200);
    guitest::Pump();
    frame->SetSize(640, 420);
    guitest::Pump();
    // One logical line taller than the view: still the last line, at the end.
    EXPECT_TRUE(AtEnd(View()));
    EXPECT_EQ(View()->FirstVisibleLine(), 1u);
}

// A busy channel: a new line at the end, or a scroll, moves the picture on
// screen and draws only the rows that are new, and the picture is still the
// one that drawing every row gives.
TEST_F(ChatView, MovingDrawsOnlyTheNewRows)
{
    AddLines(100);
    ASSERT_TRUE(guitest::WaitFor([&] { return AtEnd(View()) && !View()->ScrollToEndPending(); }));
    const auto paint = [&] {
        View()->Update();
        guitest::Pump();
    };
    const auto samePicture = [&] {
#ifdef _WIN32
        return true;  // GDI smooths text by what lies below it: not pixel for pixel
#else
        const wxSize size = View()->GetClientSize();
        wxBitmap full(size.x, size.y);
        {
            wxMemoryDC dc(full);
            View()->Render(dc);
        }
        const wxImage a = View()->Picture().ConvertToImage(), b = full.ConvertToImage();
        return a.GetSize() == b.GetSize() &&
               std::equal(a.GetData(), a.GetData() + 3 * a.GetWidth() * a.GetHeight(), b.GetData());
#endif
    };
    // Until the window manager has settled the frame.
    guitest::WaitFor([] { return false; }, 500);
    paint();
    const size_t visible = View()->GetClientSize().y / View()->RowHeight();
    ASSERT_GT(visible, 8u);
    const size_t start = View()->RowsDrawn();
    for (int i = 0; i < 10; ++i) {
        const size_t before = View()->RowsDrawn();
        page->AppendChatText(Line("<ann> \x03" "4,2new\x03 " + std::to_string(i)), ChatStyle::Message);
        // New text is painted soon, not at once.
        ASSERT_TRUE(guitest::WaitFor([&] {
            View()->Update();
            return !View()->ScrollToEndPending() && View()->RowsDrawn() > before;
        }));
        paint();
    }
    // Each line draws itself and the line it follows, and, when a paint
    // falls between the line and the scroll to it, the row that comes into
    // sight: far from a whole view a line (one stray full repaint allowed).
    EXPECT_LE(View()->RowsDrawn() - start, 10 * 3 + visible + 2);
    EXPECT_TRUE(samePicture());

    const size_t before = View()->RowsDrawn();
    Wheel(View(), 120);  // five lines up
    paint();
    EXPECT_LE(View()->RowsDrawn() - before, 6u);
    EXPECT_GE(View()->RowsDrawn() - before, 4u);  // the top row was partly in sight
    EXPECT_TRUE(samePicture());

    // A new selection draws everything again.
    View()->SelectAll();
    paint();
    EXPECT_GE(View()->RowsDrawn() - before, visible);
    EXPECT_TRUE(samePicture());
}

// Right-to-left words in pieces of their own are still ordered as they read:
// the second Hebrew word (blue) stands left of the first (red).
TEST_F(ChatView, RightToLeftPiecesReadInTheirOrder)
{
#ifdef _WIN32
    GTEST_SKIP() << "Linux only: the Windows build draws run by run, without reordering";
#endif
    page->AppendChatText(Line("abc \x03" "4\xD7\xA9\xD7\x9C\xD7\x95\xD7\x9D\x03" "12 \xD7\xA2\xD7\x95\xD7\x9C\xD7\x9D"),
                         ChatStyle::Message);
    ASSERT_TRUE(guitest::WaitFor([&] { return AtEnd(View()) && !View()->ScrollToEndPending(); }));
    const wxSize size = View()->GetClientSize();
    wxBitmap bmp(size.x, size.y);
    {
        wxMemoryDC dc(bmp);
        View()->Render(dc);
    }
    const wxImage img = bmp.ConvertToImage();
    const auto meanX = [&](ChatRgb c) {
        long sum = 0, n = 0;
        for (int y = 0; y < size.y; ++y) {
            for (int x = 0; x < size.x; ++x) {
                if (std::abs(img.GetRed(x, y) - c.r) + std::abs(img.GetGreen(x, y) - c.g) +
                        std::abs(img.GetBlue(x, y) - c.b) < 60) {
                    sum += x;
                    ++n;
                }
            }
        }
        return n ? static_cast<double>(sum) / n : -1.0;
    };
    const double red = meanX(kChatPalette[4]), blue = meanX(kChatPalette[12]);
    ASSERT_GT(red, 0);
    ASSERT_GT(blue, 0);
    EXPECT_LT(blue, red);
}

// Control bytes have no glyph in the usual fonts: shown in caret notation,
// TAB as white space, each character still mapped to its byte.
TEST_F(ChatView, ControlBytesAreShownVisibly)
{
    ChatLineStore store;
    store.Append("a\tb\x01" "c\x7F", {});
    ChatFonts fonts;
    ChatLineLayout l;
    LayoutChatLine(fonts, store, 0, 500, l);
    EXPECT_EQ(l.text, L"a b^Ac^?");
    EXPECT_EQ(l.byteOf, (std::vector<uint32_t>{0, 1, 2, 3, 3, 4, 5, 5, 6}));
    EXPECT_GT(l.x[2] - l.x[1], 0);  // the TAB takes room
}

// One stray 8-bit byte leaves the rest of its line readable: each valid
// UTF-8 sequence shows as UTF-8, each other byte as Windows-1252; copying
// gives the same characters.
TEST_F(ChatView, MixedTextIsDecodedCharacterByCharacter)
{
    const struct {
        std::string bytes;
        std::wstring shown;
    } cases[] = {
        {"rtl[\xD7\xA9\xD7\x9C] caf\xE9", L"rtl[\u05E9\u05DC] caf\u00E9"},
        {"\xE2\x82\xAC \x80 \xE2\x82x", L"\u20AC \u20AC \u00E2\u201Ax"},  // a cut sequence is two bytes
        {"\xC0\x80 \xED\xA0\x80 \xF4\x90\x80\x80", L"\u00C0\u20AC \u00ED\u00A0\u20AC \u00F4\uFFFD\u20AC\u20AC"},
        {"\xC3\xA9\xFF\xC3", L"\u00E9\u00FF\u00C3"},
    };
    for (const auto& c : cases) {
        ChatLineStore store;
        store.Append(c.bytes, {});
        ChatFonts fonts;
        ChatLineLayout l;
        LayoutChatLine(fonts, store, 0, 500, l);
        EXPECT_EQ(l.text, c.shown) << c.bytes;
        EXPECT_EQ(l.byteOf.back(), c.bytes.size());
    }
    page->AppendChatText(Line(cases[0].bytes), ChatStyle::Message);
    const size_t line = View()->Store().LineCount() - 1;
    View()->SetSelection({line, 0}, {line, View()->Store().LineText(line).size()});
    EXPECT_EQ(View()->GetSelectedText(), "[12:00:00] rtl[\xD7\xA9\xD7\x9C] caf\xC3\xA9");
}

// A server reply appended parameter by parameter to one line of a window
// that reads its live scroll state: the line is not laid out again for every
// piece.
TEST_F(ChatView, AppendingToTheLastLineCostsThePiece)
{
    const ChatStyle style = ChatStyle::Message;
    View()->AppendChatText(Line(":server 005 me"), style, kPrivateResetCode, ChatCtrl::FollowFrom::LiveView);
    guitest::Pump();
    const size_t before = View()->LinesLaidOut();
    for (int i = 0; i < 500000; ++i)
        View()->AppendChatText(" p", style, kPrivateResetCode, ChatCtrl::FollowFrom::LiveView);
    EXPECT_LT(View()->LinesLaidOut() - before, 10u);
    EXPECT_EQ(View()->Store().LineCount(), 2u);
    EXPECT_EQ(View()->Store().LineText(1).size(), ChatLineStore::kMaxLineBytes);
    EXPECT_TRUE(guitest::WaitFor([&] { return AtEnd(View()) && !View()->ScrollToEndPending(); }));
}

// Selecting puts the text into X11's primary selection too.
TEST_F(ChatView, SelectionGoesToThePrimarySelection)
{
#ifdef _WIN32
    GTEST_SKIP() << "Linux only: Windows has no primary selection";
#endif
    AddLines(5);
    ASSERT_TRUE(guitest::WaitFor([&] { return AtEnd(View()); }));
    View()->ScrollToLine(0);
    const int rowHeight = View()->RowHeight();
    const wxPoint from(1, 2 * rowHeight + rowHeight / 2), to(60, 3 * rowHeight + rowHeight / 2);
    Mouse(View(), wxEVT_LEFT_DOWN, from, true);
    Mouse(View(), wxEVT_MOTION, to, true);
    Mouse(View(), wxEVT_LEFT_UP, to, false);
    ASSERT_TRUE(View()->HasSelection());

    // Read as another program would paste it (the loop answers meanwhile).
    guitest::TempWorkDir dir;
    const std::string out = (dir.path() / "primary.txt").string();
    bool ended = false;
    wxProcess reader;
    reader.Bind(wxEVT_END_PROCESS, [&](wxProcessEvent&) { ended = true; });
    const char* argv[] = {"sh", "-c", "exec xclip -o -selection primary > \"$0\"", out.c_str(), nullptr};
    ASSERT_GT(wxExecute(argv, wxEXEC_ASYNC, &reader), 0);
    ASSERT_TRUE(guitest::WaitFor([&] { return ended; }, 10000));
    std::ifstream in(out, std::ios::binary);
    const std::string pasted((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    EXPECT_EQ(pasted, View()->GetSelectedText());
}

}  // namespace

// The chat view: styled runs, drawing, the scroll-follow rule, the wheel,
// "Clear", selection and copying, web addresses.
#include <wx/clipbrd.h>
#include <wx/dcmemory.h>
#include <wx/image.h>

#include <cstdlib>
#include <filesystem>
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
    page->AppendChatText("\r\n[12:00:00] <ann> \x03" "4,1hi\x02" " bold\x0F" " reset\x11",
                         Style(kEventStyleColour));
    page->AppendChatText(" continued", Style(kAlertStyleColour));
    const ChatLineStore& s = View()->Store();
    ASSERT_EQ(s.LineCount(), 2u);
    EXPECT_EQ(s.LineText(0), "");
    ASSERT_EQ(s.RunCount(1), 5u);
    const struct {
        std::string text;
        ChatRgb fg, bg;
        uint8_t flags;
    } expected[] = {
        {"[12:00:00] <ann> ", kEventStyleColour, kChatBackground, 0},
        {"hi", kChatPalette[4], kChatPalette[1], 0},
        {" bold", kChatPalette[4], kChatPalette[1], kRunBold},
        {" reset\x11", kChatResetText, kChatBackground, 0},  // 0x11 is text in a channel page
        {" continued", kAlertStyleColour, kChatBackground, 0},
    };
    for (size_t i = 0; i < 5; ++i) {
        const ChatRun r = s.Run(1, i);
        EXPECT_EQ(RunText(s, 1, i), expected[i].text) << i;
        EXPECT_EQ(r.style.text, expected[i].fg) << i;
        EXPECT_EQ(r.style.background, expected[i].bg) << i;
        EXPECT_EQ(r.style.flags, expected[i].flags) << i;
    }
}

TEST_F(ChatView, DrawsRunsInTheirColours)
{
    page->AppendChatText("\r\n[12:00:00] <ann> \x03" "4,1 RED ON BLACK \x0F" "plain", Style(kEventStyleColour));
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
    page->AppendChatText("\r\nh\xC3\xA9llo \x02world", Style(kMessageStyleColour));  // UTF-8
    page->AppendChatText("\r\ncaf\xE9 \x03" "4cr\xE8me", Style(kMessageStyleColour));  // Windows-1252
    page->AppendChatText("\r\nctl\x16x", Style(kMessageStyleColour));
    View()->SetSelection({1, 1}, {3, 4});
    const std::string expected = "\xC3\xA9llo world\ncaf\xC3\xA9 cr\xC3\xA8me\nctl\xE2\x90\x96";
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

TEST_F(ChatView, LeftPressOnAnAddressOpensIt)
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

    page->AppendChatText(Line("see www.vandor.net/a?b=1&c=2 ok"), Style(kMessageStyleColour));
    ASSERT_TRUE(guitest::WaitFor([&] { return AtEnd(View()); }));
    View()->ScrollToLine(0);
    const int y = View()->RowHeight() + View()->RowHeight() / 2;
    wxPoint over(-1, y);
    for (int x = 0; x < View()->GetClientSize().x && over.x < 0; ++x) {
        if (!View()->AddressAt({x, y}).empty())
            over.x = x + 4;
    }
    ASSERT_GE(over.x, 0);
    EXPECT_EQ(View()->AddressAt(over), "http://www.vandor.net/a?b=1&c=2");
    EXPECT_EQ(View()->AddressAt({over.x, y + View()->RowHeight()}), "");

    Mouse(View(), wxEVT_MOTION, over, false);
    Mouse(View(), wxEVT_LEFT_DOWN, over, true);
    Mouse(View(), wxEVT_LEFT_UP, over, false);
    const bool opened = guitest::WaitFor([&] { return std::filesystem::exists(record); }, 5000);
    guitest::PumpFor(200);
    setenv("PATH", oldPath.c_str(), 1);
    ASSERT_TRUE(opened);
    std::ifstream in(record);
    std::string all((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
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

TEST_F(ChatView, PageChangeScrollsToTheEnd)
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
}

TEST_F(ChatView, WrappedLinesAndNarrowViews)
{
    const std::string longText(2000, 'w');
    page->AppendChatText(Line(longText + " and some words " + longText), Style(kMessageStyleColour));
    ASSERT_TRUE(guitest::WaitFor([&] { return AtEnd(View()); }));
    frame->SetSize(200, 200);
    guitest::Pump();
    frame->SetSize(640, 420);
    guitest::Pump();
    // One logical line taller than the view: still the last line, at the end.
    EXPECT_TRUE(AtEnd(View()));
    EXPECT_EQ(View()->ReadScrollInfo().maximum, 2);
}

}  // namespace

// The find bar of a channel page, typed for real (XTest): Ctrl+F in the
// input line opens it, typing finds the newest match, Enter goes back in
// time and Shift+Enter forward, Escape closes it and the input line has the
// focus again.
#include <wx/uiaction.h>

#include "ChatTestUtil.h"
#include "chatui/ChatCtrl.h"
#include "chatui/FindBar.h"

using namespace chattest;

namespace {

// Keys simulated through XTest go to whichever window holds the keyboard focus, so a test must not
// type before this returns true. Activation and focus arrive asynchronously, so both are asked for
// again in each round until they hold together; after 10 seconds the wait gives up and the
// caller's ASSERT stops the test.
bool FocusOn(wxTopLevelWindow* window, wxWindow* target)
{
    window->Raise();
    return guitest::WaitFor([&] {
        if (wxWindow::FindFocus() != target) {
            window->Raise();
            target->SetFocus();
            guitest::PumpFor(20);
        }
        return window->IsActive() && wxWindow::FindFocus() == target;
    }, 10000);
}

class KeyboardFindBar : public PageFixture {};

TEST_F(KeyboardFindBar, FindsShownTextBackAndForthAndEscapeGivesTheFocusBack)
{
    const ChatStyle style = ChatStyle::Message;
    page->AppendChatText("\r\n<ann> the \x02Vandor\x02 map", style);  // line 1
    for (int i = 0; i < 200; ++i)
        page->AppendChatText("\r\n<bob> filler line", style);
    page->AppendChatText("\r\n<cid> VANDOR again", style);  // line 202
    ChatCtrl* view = page->ChatBox();
    FindBar* bar = page->FindInPage();
    ASSERT_FALSE(bar->IsShown());
    ASSERT_TRUE(FocusOn(frame, page->CommandEdit()));

    wxUIActionSimulator sim;
    sim.Char('f', wxMOD_CONTROL);
    ASSERT_TRUE(guitest::WaitFor([&] { return bar->IsShown() && wxWindow::FindFocus() == bar->Field(); }));

    sim.Text("vandor");
    ASSERT_TRUE(guitest::WaitFor([&] { return bar->Field()->GetValue() == "vandor"; }));
    // The two matches differ in case, so the selected text alone tells which one was found.
    ASSERT_TRUE(guitest::WaitFor([&] { return view->GetSelectedText() == "VANDOR"; }))
        << "typing finds the newest match, without regard to case; got \"" << view->GetSelectedText() << "\"";
    EXPECT_EQ(bar->CurrentMatch(), (LineMatch{202, 6, 12}));

    sim.Char(WXK_RETURN);
    ASSERT_TRUE(guitest::WaitFor([&] { return view->GetSelectedText() == "Vandor"; }))
        << "Enter goes back in time, over the shown text (the bold codes gone)";
    EXPECT_EQ(bar->CurrentMatch(), (LineMatch{1, 10, 16}));
    EXPECT_TRUE(guitest::WaitFor([&] { return view->FirstVisibleLine() <= 1; })) << "the match is scrolled into view";

    sim.Char(WXK_RETURN, wxMOD_SHIFT);
    ASSERT_TRUE(guitest::WaitFor([&] { return bar->CurrentMatch() == LineMatch{202, 6, 12}; }))
        << "Shift+Enter goes forward";
    EXPECT_EQ(view->GetSelectedText(), "VANDOR");

    sim.Char(WXK_ESCAPE);
    ASSERT_TRUE(guitest::WaitFor([&] { return !bar->IsShown() && wxWindow::FindFocus() == page->CommandEdit(); }));
    EXPECT_TRUE(frame->IsShown()) << "Escape closes the bar only";
}

}  // namespace

// Keys of the input lines, typed for real (XTest): Tab completes a nickname
// and keeps the focus in the input line, Up and Down recall entered lines.
#include <wx/uiaction.h>

#include "ChatTestUtil.h"
#include "chatui/PrivmsgDlg.h"

using namespace chattest;

namespace {

// Brings the window to the front and the keyboard focus into `input`, as a
// user clicking into it would.
bool FocusInput(wxTopLevelWindow* window, wxTextCtrl* input)
{
    window->Raise();
    return guitest::WaitFor([&] {
        if (wxWindow::FindFocus() != input) {
            window->Raise();
            input->SetFocus();
            guitest::PumpFor(20);
        }
        return window->IsActive() && wxWindow::FindFocus() == input;
    }, 10000);
}

bool ValueBecomes(wxTextCtrl* input, const wxString& want)
{
    return guitest::WaitFor([&] { return input->GetValue() == want; });
}

class KeyboardInputLine : public PageFixture {};

TEST_F(KeyboardInputLine, TabCompletesFromTheUserListAndTypingGoesOn)
{
    page->AddUserLine("@Annika");
    page->AddUserLine("bob");
    page->AddUserLine("+ann");
    wxTextCtrl* input = page->CommandEdit();
    ASSERT_TRUE(FocusInput(frame, input));

    wxUIActionSimulator sim;
    sim.Text("an");
    ASSERT_TRUE(ValueBecomes(input, "an"));
    sim.Char(WXK_TAB);
    ASSERT_TRUE(ValueBecomes(input, "Annika: "));
    sim.Char(WXK_TAB);
    ASSERT_TRUE(ValueBecomes(input, "ann: ")) << "the second Tab goes to the next match";
    EXPECT_EQ(wxWindow::FindFocus(), input);
    sim.Text("hi bo");
    sim.Char(WXK_TAB);
    sim.Text("x");
    EXPECT_TRUE(ValueBecomes(input, "ann: hi bobx")) << "got \"" << input->GetValue() << "\"";
    EXPECT_EQ(wxWindow::FindFocus(), input);

    // No match: nothing changes, and the focus still stays.
    sim.Text(" zz");
    sim.Char(WXK_TAB);
    sim.Text("y");
    EXPECT_TRUE(ValueBecomes(input, "ann: hi bobx zzy"));
    EXPECT_EQ(wxWindow::FindFocus(), input);
}

TEST_F(KeyboardInputLine, UpAndDownRecallEnteredLines)
{
    wxTextCtrl* input = page->CommandEdit();
    ASSERT_TRUE(FocusInput(frame, input));
    wxUIActionSimulator sim;
    for (const char* line : {"first", "second"}) {
        sim.Text(line);
        ASSERT_TRUE(ValueBecomes(input, line));
        sim.Char(WXK_RETURN);
        ASSERT_TRUE(ValueBecomes(input, "")) << "the host's answer clears the line";
    }
    ASSERT_EQ(host.entered.size(), 2u);
    EXPECT_EQ(host.entered[1].value, "second");

    sim.Text("dra");
    ASSERT_TRUE(ValueBecomes(input, "dra"));
    sim.Char(WXK_UP);
    ASSERT_TRUE(ValueBecomes(input, "second"));
    sim.Char(WXK_UP);
    ASSERT_TRUE(ValueBecomes(input, "first"));
    sim.Char(WXK_DOWN);
    ASSERT_TRUE(ValueBecomes(input, "second"));
    sim.Char(WXK_DOWN);
    ASSERT_TRUE(ValueBecomes(input, "dra")) << "down past the newest brings back the draft";

    // A recalled line is entered like a typed one.
    sim.Char(WXK_UP);
    ASSERT_TRUE(ValueBecomes(input, "second"));
    sim.Char(WXK_RETURN);
    ASSERT_TRUE(guitest::WaitFor([&] { return host.entered.size() == 3; }));
    EXPECT_EQ(host.entered[2].value, "second");
}

TEST(KeyboardPrivateInput, TabCompletesThePeer)
{
    RecordingHost host;
    auto* dlg = new PrivmsgDlg(&host);
    dlg->SetNickname("Zoltan");
    dlg->Show();
    wxTextCtrl* input = dlg->CommandEdit();
    ASSERT_TRUE(FocusInput(dlg, input));
    wxUIActionSimulator sim;
    sim.Text("zo");
    ASSERT_TRUE(ValueBecomes(input, "zo"));
    sim.Char(WXK_TAB);
    sim.Text("ok");
    EXPECT_TRUE(ValueBecomes(input, "Zoltan: ok"));
    EXPECT_EQ(wxWindow::FindFocus(), input);
    dlg->Destroy();
    guitest::Pump();
}

}  // namespace

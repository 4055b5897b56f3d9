// The first start's Options dialog says why it opened, and Return in the
// nickname saves it.
#include <gtest/gtest.h>
#include <wx/button.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

#include "FrameFixture.h"
#include "app/OptionsDlg.h"

using namespace guitest;

TEST_F(FrameTest, TheFirstStartSaysWhyTheOptionsOpenAndReturnInTheNicknameSaves)
{
    MakeFrame();
    OptionsDlg* dlg = frame->OpenOptionsDialog();
    ASSERT_NE(dlg, nullptr);
    auto* hint = Find<wxStaticText>("FirstStartHint", dlg);
    ASSERT_NE(hint, nullptr);
    wxString label = hint->GetLabel();
    label.Replace("\n", " ");  // wrapped where the dialog is narrow
    EXPECT_EQ(label, "Choose a nickname for the chat");
    EXPECT_TRUE(hint->IsShown());
    auto* save = Find<wxButton>("SaveButton", dlg);
    ASSERT_NE(save, nullptr);
    EXPECT_FALSE(hint->GetRect().Intersects(save->GetRect()));

    auto* nick = Find<wxTextCtrl>("NicknameEdit", dlg);
    ASSERT_NE(nick, nullptr);
    nick->ChangeValue("Ann");
    wxCommandEvent enter(wxEVT_TEXT_ENTER, nick->GetId());
    enter.SetEventObject(nick);
    nick->GetEventHandler()->ProcessEvent(enter);
    ASSERT_TRUE(WaitFor([&] { return frame->OpenOptionsDialog() == nullptr; }));
    EXPECT_EQ(frame->Settings().Nickname, "Ann");

    // Opened by the user later: no hint.
    frame->ShowOptionsDialog();
    ASSERT_NE(frame->OpenOptionsDialog(), nullptr);
    EXPECT_EQ(Find<wxStaticText>("FirstStartHint", frame->OpenOptionsDialog()), nullptr);
}

// The first start's Options dialog says why it opened, and Return in the
// nickname saves it.
#include <gtest/gtest.h>
#include <wx/button.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

#include "FrameFixture.h"
#include "app/OptionsDlg.h"
#include "chatui/WxChatView.h"
#include "tests/gui/browser/fakes/FakeGlobalServer.h"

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

TEST_F(FrameTest, TheEmptyChatPaneSaysWhereTheChatBeginsUntilItHasAPage)
{
    // A global server that takes the connection and says nothing: no alert
    // opens a page; no nickname yet: the chat does not connect.
    fakes::FakeGlobalServer global;
    ServerEndpoints e = ClosedEndpoints();
    e.globalPort = global.Port();
    MakeFrame(e);
    ASSERT_EQ(frame->ChatNotebook()->GetPageCount(), 0u);
    auto* hint = Find<wxStaticText>("ChatHint", frame->ChatNotebook());
    ASSERT_NE(hint, nullptr);
    ASSERT_TRUE(WaitFor([&] { return hint->IsShown(); }));
    EXPECT_EQ(hint->GetLabel(), "Chat > Join Channel, e.g. #vandor");
    const wxRect room(wxPoint(0, 0), frame->ChatNotebook()->GetClientSize());
    EXPECT_TRUE(room.Contains(hint->GetRect())) << hint->GetRect().x << "," << hint->GetRect().y;

    frame->WxView()->CreateNotificationPage();
    EXPECT_TRUE(WaitFor([&] { return !hint->IsShown(); }));
}

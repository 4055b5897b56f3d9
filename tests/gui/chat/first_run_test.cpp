#include <gtest/gtest.h>
#include <wx/button.h>
#include <wx/msgdlg.h>

#include "ChatFixture.h"

using namespace guitest;

// The first start has no settings: the Options dialog comes up over the
// disabled main window, the global link is tried anyway, and saving a
// nickname is what makes the first chat connection.
TEST_P(ChatTest, SavingTheFirstRunOptionsConnectsToChat)
{
    MakeFrame(Endpoints());
    OptionsDlg* dlg = frame->OpenOptionsDialog();
    ASSERT_NE(dlg, nullptr);
    EXPECT_FALSE(frame->IsEnabled());
    // The global link is tried whatever the settings (nothing listens here).
    EXPECT_TRUE(WaitFor([&] {
        return ShownText(Status()->ChatBox()).find("Disconnected from global server.") != std::string::npos;
    }));
    EXPECT_FALSE(frame->ChatConnected());

    Find<wxTextCtrl>("NicknameEdit", dlg)->SetValue("newbie");
    auto* save = Find<wxButton>("SaveButton", dlg);
    wxCommandEvent click(wxEVT_BUTTON, save->GetId());
    click.SetEventObject(save);
    save->GetEventHandler()->ProcessEvent(click);
    EXPECT_TRUE(frame->IsEnabled());
    ASSERT_TRUE(WaitFor([&] { return Chat().ChatRegistered(); }, 10000));
    EXPECT_EQ(Chat().CurrentNick(), "newbie");
    EXPECT_EQ(ReadUserSettingsFile(kUserDataFileName)->Nickname, "newbie");

    // A later nickname change from the Options dialog goes to the server as
    // one NICK line and is stored once the server confirms it.
    frame->ShowOptionsDialog();
    dlg = frame->OpenOptionsDialog();
    ASSERT_NE(dlg, nullptr);
    Find<wxTextCtrl>("NicknameEdit", dlg)->SetValue("veteran");
    save = Find<wxButton>("SaveButton", dlg);
    wxCommandEvent again(wxEVT_BUTTON, save->GetId());
    again.SetEventObject(save);
    save->GetEventHandler()->ProcessEvent(again);
    EXPECT_TRUE(WaitFor([&] { return Chat().CurrentNick() == "veteran"; }));
    EXPECT_EQ(ReadUserSettingsFile(kUserDataFileName)->Nickname, "veteran");
}

TEST_P(ChatTest, AStoredEmptyNicknameStartsWithoutChat)
{
    WriteSettings(UserSettings{});
    MakeFrame(Endpoints());
    EXPECT_EQ(frame->OpenOptionsDialog(), nullptr);
    // A connection the frame had started would be up before a later one has
    // registered, and its notice handled while the later one waits.
    IrcPeer later;
    ASSERT_TRUE(later.Connect(server->Address(), server->Port(), "later"));
    EXPECT_FALSE(frame->ChatConnected());
    EXPECT_TRUE(frame->GetMenuBar()->IsEnabled(1033));
    // Connecting without a nickname asks for one in the Options dialog.
    wxTEST_DIALOG(frame->ConnectChat(), wxExpectModal<wxMessageDialog>(wxID_OK).Describe("No name specified"));
    EXPECT_NE(frame->OpenOptionsDialog(), nullptr);
    EXPECT_FALSE(frame->ToolBar()->GetToolState(1031));
}

#include <gtest/gtest.h>
#include <wx/button.h>

#include "ChatFixture.h"

using namespace guitest;

// After registration each nickname error asks for another name: a refused
// name, an empty NICK, and a name in use chosen in the Options dialog.
TEST_P(ChatTest, NicknameErrorsAfterRegistrationAskForAnotherName)
{
    IrcPeer holder;
    ASSERT_TRUE(holder.Connect(server->Address(), server->Port(), "taken"));
    StartRegistered("ann");

    // A name the servers refuse (it starts with a digit); the answer is
    // sent and, once the server confirms it, kept.
    AnswerTextEntry refused("annie");
    wxTEST_DIALOG(
        {
            TypeLine(Status()->CommandEdit(), "/NICK 1abc");
            WaitFor([&] { return Chat().CurrentNick() == "annie"; });
        },
        refused);
    EXPECT_EQ(refused.seenCaption, "Erroneous Nickname");
    EXPECT_EQ(Chat().CurrentNick(), "annie");
    EXPECT_EQ(ReadUserSettingsFile(kUserDataFileName)->Nickname, "annie");

    // NICK without a name: the same dialog; an empty answer is refused
    // and asked again; Cancel keeps the nickname in use.
    AnswerTextEntry empty(""), cancelled("", wxID_CANCEL);
    AnswerMessageBox mustNotBeEmpty;
    wxTEST_DIALOG(
        {
            TypeLine(Status()->CommandEdit(), "/NICK");
            WaitFor([&] { return !cancelled.seenCaption.empty(); });
        },
        empty, mustNotBeEmpty, cancelled);
    EXPECT_EQ(empty.seenCaption, "Erroneous Nickname");
    EXPECT_EQ(mustNotBeEmpty.seenMessage, "Nickname must NOT be empty.");
    EXPECT_EQ(mustNotBeEmpty.seenCaption, "Error");
    EXPECT_EQ(cancelled.seenCaption, "Erroneous Nickname");
    EXPECT_TRUE(frame->ChatConnected());
    EXPECT_EQ(Chat().CurrentNick(), "annie");
    EXPECT_EQ(frame->Settings().Nickname, "annie");

    // The Options dialog stores a new name at once and sends it; the name
    // is in use, and Cancel puts back the one the server knows.
    frame->ShowOptionsDialog();
    OptionsDlg* options = frame->OpenOptionsDialog();
    ASSERT_NE(options, nullptr);
    Find<wxTextCtrl>("NicknameEdit", options)->SetValue("taken");
    auto* save = Find<wxButton>("SaveButton", options);
    AnswerTextEntry inUse("", wxID_CANCEL);
    wxTEST_DIALOG(
        {
            wxCommandEvent click(wxEVT_BUTTON, save->GetId());
            click.SetEventObject(save);
            save->GetEventHandler()->ProcessEvent(click);
            EXPECT_EQ(frame->Settings().Nickname, "taken");
            WaitFor([&] { return !inUse.seenCaption.empty(); });
        },
        inUse);
    EXPECT_EQ(inUse.seenCaption, "Nickname is already in use");
    EXPECT_EQ(frame->Settings().Nickname, "annie");
    EXPECT_EQ(Chat().CurrentNick(), "annie");
    EXPECT_TRUE(frame->ChatConnected());
}

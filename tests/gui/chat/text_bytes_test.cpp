// Byte texts where they meet the windows: shown by the display rule,
// written back unchanged unless the user edited them.
#include <gtest/gtest.h>
#include <wx/button.h>

#include "ChatFixture.h"
#include "ScriptedChatServer.h"

using namespace guitest;

namespace {

class TextBytes : public FrameTest {
protected:
    void ClickSave(OptionsDlg* options)
    {
        auto* save = Find<wxButton>("SaveButton", options);
        wxCommandEvent click(wxEVT_BUTTON, save->GetId());
        click.SetEventObject(save);
        save->GetEventHandler()->ProcessEvent(click);
    }
};

}  // namespace

// Stored fields in Windows-1252 are shown as such; Save keeps the fields
// the user left alone byte for byte and stores an edited one as UTF-8.
TEST_F(TextBytes, OptionsDialogKeepsTheBytesOfUntouchedFields)
{
    UserSettings s;
    s.Nickname = "Ren\xE9";
    s.GamePath = "C:\\Jeux\\Caf\xE9\\";
    s.GameParameters = "-name \x93quoted\x94";
    WriteSettings(s);
    MakeFrame();
    frame->ShowOptionsDialog();
    OptionsDlg* options = frame->OpenOptionsDialog();
    ASSERT_NE(options, nullptr);
    EXPECT_EQ(Find<wxTextCtrl>("NicknameEdit", options)->GetValue(), wxString::FromUTF8("Ren\xC3\xA9"));
    EXPECT_EQ(Find<wxTextCtrl>("PathEdit", options)->GetValue(), wxString::FromUTF8("C:\\Jeux\\Caf\xC3\xA9\\"));
    EXPECT_EQ(Find<wxTextCtrl>("ParamEdit", options)->GetValue(),
              wxString::FromUTF8("-name \xE2\x80\x9Cquoted\xE2\x80\x9D"));

    Find<wxTextCtrl>("ParamEdit", options)->SetValue(wxString::FromUTF8("-fast \xC3\xA9"));
    ClickSave(options);
    const std::optional<UserSettings> stored = ReadUserSettingsFile(kUserDataFileName);
    ASSERT_TRUE(stored);
    EXPECT_EQ(stored->Nickname, "Ren\xE9");
    EXPECT_EQ(stored->GamePath, "C:\\Jeux\\Caf\xE9\\");
    EXPECT_EQ(stored->GameParameters, "-fast \xC3\xA9");
}

// A channel whose name is not UTF-8 gets the caption the page's lines use.
TEST_F(TextBytes, TabCaptionFollowsTheDisplayRule)
{
    ScriptedChatServer server;
    UserSettings s;
    s.Nickname = "ann";
    WriteSettings(s);
    ServerEndpoints e = ClosedEndpoints();
    e.chatPort = server.Port();
    MakeFrame(e);
    ASSERT_TRUE(WaitFor([&] { return server.HasLineStartingWith("USER "); }, 10000));
    server.Send(":irc.test 001 ann :Welcome\r\n:ann!a@h JOIN :#caf\xE9\r\n");
    ASSERT_TRUE(WaitFor([&] { return frame->Chat()->JoinedChannels().size() == 1; }));
    wxAuiNotebook* book = frame->ChatNotebook();
    const int index = book->GetPageIndex(WxChatView::PageOf(frame->Chat()->JoinedChannels()[0].page));
    ASSERT_NE(index, wxNOT_FOUND);
    EXPECT_EQ(book->GetPageText(static_cast<size_t>(index)), wxString::FromUTF8("#caf\xC3\xA9"));
}

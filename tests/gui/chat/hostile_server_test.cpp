// The real main window against a chat server that misbehaves on purpose.
#include <gtest/gtest.h>

#include "ChatFixture.h"
#include "ScriptedChatServer.h"

using namespace guitest;

namespace {

class HostileServer : public FrameTest {
protected:
    // Starts the program with a stored nickname and waits for its
    // registration lines to arrive.
    void StartConnected(const std::string& nick = "ann")
    {
        UserSettings s;
        s.Nickname = nick;
        WriteSettings(s);
        ServerEndpoints e = ClosedEndpoints();
        e.chatPort = server.Port();
        MakeFrame(e);
        ASSERT_TRUE(WaitFor([&] { return server.HasLineStartingWith("USER "); }, 10000));
    }

    void Register(const std::string& nick = "ann")
    {
        server.Send(":irc.test 001 " + nick + " :Welcome\r\n");
        ASSERT_TRUE(WaitFor([&] { return frame->Chat()->ChatRegistered(); }));
    }

    ServerDlg* Status() { return frame->ChatWindowsView()->StatusWindow(); }

    ScriptedChatServer server;
};

// Keeps a nickname prompt open while the server floods more nickname
// errors and keep-alives, then answers it.
class HoldNicknamePrompt : public wxExpectModalBase<wxTextEntryDialog, HoldNicknamePrompt> {
public:
    HoldNicknamePrompt(ScriptedChatServer& server, std::string answer) : server_(server), answer_(std::move(answer)) {}

protected:
    int OnInvoked(wxTextEntryDialog* dlg) const override
    {
        seenCaption = std::string(dlg->GetTitle().utf8_str());
        std::string flood;
        for (int i = 0; i < 3000; ++i)
            flood += ":irc.test 433 * ann :Nickname is already in use\r\n";
        for (int round = 0; round < 5; ++round)
            server_.Send(flood + "PING :round" + std::to_string(round) + "\r\n");
        ponged = WaitFor([&] { return server_.CountLines("PONG :round4") == 1; }, 20000);
        dlg->SetValue(wxString::FromUTF8(answer_));
        return wxID_OK;
    }

public:
    mutable std::string seenCaption;
    mutable bool ponged = false;

private:
    ScriptedChatServer& server_;
    std::string answer_;
};

}  // namespace

// One nickname prompt at a time: errors that arrive while it is open ask
// once more after it closes, and keep-alives are answered meanwhile.
TEST_F(HostileServer, NicknameErrorFloodOpensOnePromptAtATime)
{
    StartConnected();
    HoldNicknamePrompt held(server, "bob");
    AnswerTextEntry again("carol");
    wxTEST_DIALOG(
        {
            server.Send(":irc.test 433 * ann :Nickname is already in use\r\n");
            WaitFor([&] { return server.CountLines("NICK carol") == 1; }, 30000);
        },
        held, again);
    EXPECT_EQ(held.seenCaption, "Nickname is already in use");
    EXPECT_TRUE(held.ponged);
    EXPECT_EQ(again.seenCaption, "Nickname is already in use");
    for (int round = 0; round < 5; ++round)
        EXPECT_EQ(server.CountLines("PONG :round" + std::to_string(round)), 1u) << round;
    EXPECT_EQ(server.CountLines("NICK bob"), 1u);
    EXPECT_EQ(server.CountLines("NICK carol"), 1u);
    EXPECT_TRUE(frame->ChatConnected());
    EXPECT_EQ(frame->Settings().Nickname, "carol");
}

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

    ServerDlg* Status() { return frame->WxView()->StatusWindow(); }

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

namespace {

struct HostileCase {
    const char* name;
    std::function<std::string()> bytes;
    // A status line to wait for before the marker is sent (empty: none).
    std::string shownFirst;
    // Checked once the marker line sent after the bytes has been shown.
    std::function<void(VandorClientFrm&)> check;
};

std::string Repeated(const std::string& piece, size_t times)
{
    std::string out;
    out.reserve(piece.size() * times);
    for (size_t i = 0; i < times; ++i)
        out += piece;
    return out;
}

const HostileCase kHostileCases[] = {
    {"HugeLineWithoutLineEnd", [] { return std::string(100u << 20, 'x') + "\r\n"; }, "",
     [](VandorClientFrm& f) { EXPECT_LE(f.Chat()->Buffer().Partial().size(), ChatBuffer::kMaxLineLength + 1); }},
    {"MillionTinyLines", [] { return Repeated("\r\n", 1000000); }, "", nullptr},
    {"TenKilobyteNickname",
     [] { return ":" + std::string(10240, 'n') + "!u@h PRIVMSG ann :hi\r\n"; }, "",
     [](VandorClientFrm& f) {
         ASSERT_EQ(f.Chat()->PrivateWindows().size(), 1u);
         EXPECT_EQ(f.Chat()->PrivateWindows()[0].nick.size(), 10240u);
     }},
    {"NumericsWithMissingParameters",
     [] { return std::string(":irc.test 317\r\n:irc.test 332\r\n:irc.test 333\r\n:irc.test 353\r\n"
                             ":irc.test 401\r\n:irc.test 322\r\n:irc.test 461\r\n:irc.test 001\r\n"); },
     "", nullptr},
    {"ForcedJoinsPastTheBound",
     [] {
         std::string joins;
         for (int i = 0; i < 300; ++i)
             joins += ":ann!a@h JOIN :#c" + std::to_string(i) + "\r\n";
         return joins;
     },
     "",
     [](VandorClientFrm& f) {
         EXPECT_EQ(f.Chat()->JoinedChannels().size(), ChatSession::kMaxChannelPages);
         EXPECT_TRUE(ShowsLine(f.WxView()->StatusWindow()->ChatBox(),
                               "Too many channel pages open: #c299 was not opened."));
     }},
};

class HostileLines : public HostileServer, public ::testing::WithParamInterface<HostileCase> {};

}  // namespace

// Each case: the program stays connected and answering, and the next
// ordinary line is shown.
TEST_P(HostileLines, LeaveTheLinkUsable)
{
    StartConnected();
    Register();
    server.Send(GetParam().bytes());
    if (!GetParam().shownFirst.empty()) {
        ASSERT_TRUE(WaitFor([&] { return ShowsLine(Status()->ChatBox(), GetParam().shownFirst); }, 10000));
    }
    server.Send("PING :after\r\n:irc.test NOTICE ann :marker\r\n");
    ASSERT_TRUE(WaitFor([&] { return ShowsLine(Status()->ChatBox(), "marker"); }, 60000));
    EXPECT_TRUE(WaitFor([&] { return server.CountLines("PONG :after") == 1; }));
    EXPECT_TRUE(frame->ChatConnected());
    if (GetParam().check)
        GetParam().check(*frame);
}

INSTANTIATE_TEST_SUITE_P(Cases, HostileLines, ::testing::ValuesIn(kHostileCases),
                         [](const ::testing::TestParamInfo<HostileCase>& info) { return std::string(info.param.name); });

// A server's ERROR ends the link: the lines that came with it are shown,
// and the user sees the link go.
TEST_F(HostileServer, ErrorEndsTheLink)
{
    StartConnected();
    Register();
    server.Send("ERROR :Closing link\r\n:irc.test NOTICE ann :held\r\n");
    ASSERT_TRUE(WaitFor([&] { return !frame->ChatConnected(); }));
    EXPECT_TRUE(ShowsLine(Status()->ChatBox(), "Closing link"));
    EXPECT_TRUE(ShowsLine(Status()->ChatBox(), "held"));
    EXPECT_TRUE(ShowsLine(Status()->ChatBox(), "Disconnected from server."));
    // The next link works as ever.
    frame->ConnectChat();
    ASSERT_TRUE(WaitFor([&] { return server.CountLines("USER ann 0 * :Quenlo Server Browser") == 2; }, 10000));
    server.Send("PING :after\r\n");
    EXPECT_TRUE(WaitFor([&] { return server.CountLines("PONG :after") == 1; }));
}

// A server that takes the connection and never welcomes the user: after a
// minute the link is closed and the user told.
TEST_F(HostileServer, ASilentServerTimesOutTheRegistration)
{
    StartConnected();
    ASSERT_TRUE(frame->ChatConnected());
    ASSERT_TRUE(WaitFor([&] { return !frame->ChatConnected(); }, 75000));
    EXPECT_TRUE(ShowsLine(Status()->ChatBox(), "No answer from the chat server within 60 seconds."));
    EXPECT_TRUE(ShowsLine(Status()->ChatBox(), "Disconnected from server."));
    EXPECT_FALSE(frame->Chat()->ChatRegistered());
}

// The server closes the link in the middle of a line: the program says it
// is offline, and the half line is not glued to the next link's first line.
TEST_F(HostileServer, LinkDropInTheMiddleOfALine)
{
    StartConnected();
    Register();
    server.Send(":irc.test NOTICE ann :half a li");
    server.CloseClient();
    ASSERT_TRUE(WaitFor([&] { return !frame->ChatConnected(); }));
    EXPECT_TRUE(ShowsLine(Status()->ChatBox(), "Disconnected from server."));
    frame->ConnectChat();
    ASSERT_TRUE(WaitFor([&] { return server.CountLines("USER ann 0 * :Quenlo Server Browser") == 2; }, 10000));
    server.Send(":irc.test NOTICE ann :fresh\r\n");
    ASSERT_TRUE(WaitFor([&] { return ShowsLine(Status()->ChatBox(), "fresh"); }));
    EXPECT_FALSE(ShownText(Status()->ChatBox()).find("half a li") != std::string::npos);
}

// The server stops reading while the user keeps sending: the window keeps
// running, lines wait in the program's queue, and once the server reads
// again every line arrives whole and in order, the keep-alive answer last.
TEST_F(HostileServer, LinesWaitWholeWhileTheServerStopsReading)
{
    StartConnected();
    Register();
    server.PauseReading(true);
    const std::string filler(360, 'x');
    auto lineText = [&](int i) { return "PRIVMSG #x :" + std::to_string(i) + " " + filler; };
    int typed = 0, afterQueued = -1;
    while (typed < 40000 && afterQueued < 100) {
        TypeLine(Status()->CommandEdit(), "/" + lineText(typed));
        ++typed;
        if (afterQueued >= 0)
            ++afterQueued;
        else if (frame->WxView()->Socket().QueuedBytes() > 0)
            afterQueued = 0;
        if (typed % 200 == 0)
            Pump();
    }
    ASSERT_GE(afterQueued, 0) << "the send buffer never filled";
    server.Send("PING :paused\r\n");
    ASSERT_TRUE(WaitFor([&] { return ShownText(Status()->ChatBox()).size() > 0 && server.AllWritten(); }));
    // Once a later line is shown, the keep-alive before it has been handled
    // and the link is still up.
    server.Send(":irc.test NOTICE ann :still reading\r\n");
    ASSERT_TRUE(WaitFor([&] { return ShowsLine(Status()->ChatBox(), "still reading"); }));
    EXPECT_TRUE(frame->ChatConnected());
    server.PauseReading(false);
    ASSERT_TRUE(WaitFor([&] { return server.CountLines("PONG :paused") == 1; }, 30000));
    const std::vector<std::string> lines = server.Lines();
    std::vector<std::string> sent;
    for (const std::string& line : lines)
        if (line.rfind("PRIVMSG #x :", 0) == 0 || line == "PONG :paused")
            sent.push_back(line);
    ASSERT_EQ(sent.size(), static_cast<size_t>(typed) + 1);
    for (int i = 0; i < typed; ++i)
        ASSERT_EQ(sent[static_cast<size_t>(i)], lineText(i)) << i;
    EXPECT_EQ(sent.back(), "PONG :paused");
    EXPECT_EQ(frame->WxView()->Socket().QueuedBytes(), 0u);
}

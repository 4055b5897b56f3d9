// The nickname dialog and the nesting of line handling inside modal dialogs.
#include "unit/chat/SessionFixture.h"

namespace {

using testing::ElementsAre;
using testing::ElementsAreArray;

const char* const kAskInUse = "ask \"Nickname is already in use\" \"Please select a different nickname.\"";
const char* const kAskErroneous = "ask \"Erroneous Nickname\" \"Please select a different nickname.\"";
const char* const kInUseLine = ":irc.test 433 * me :Nickname already in use\r\n";

class Nickname : public SessionFixture {
protected:
    // Connected, registration written, no 001 yet.
    void Registering()
    {
        view.connected = true;
        session.ConnectChat();
        session.ChatConnected();
        view.TakeCalls();
    }

    // The calls after the 433 status line.
    std::vector<std::string> AfterStatusLine(std::vector<std::string> calls)
    {
        EXPECT_GE(calls.size(), 3u);
        EXPECT_EQ(calls[0], "status Message |");
        calls.erase(calls.begin(), calls.begin() + 3);
        return calls;
    }
};

TEST_F(Nickname, InUseBeforeRegistrationStoresAndSendsTheNewName)
{
    Registering();
    view.answers = {"other"};
    EXPECT_THAT(AfterStatusLine(FeedAndTake(kInUseLine)),
                ElementsAre(kAskInUse, "nickname = other", "save settings", "write \"NICK other\\r\\n\""));
    Feed(":irc.test 001 other :Welcome\r\n");
    EXPECT_EQ(session.CurrentNick(), "other");
}

TEST_F(Nickname, CancelBeforeRegistrationDisconnects)
{
    Registering();
    EXPECT_THAT(AfterStatusLine(FeedAndTake(kInUseLine)),
                ElementsAre(kAskInUse, "status Alert |Disconnected from server.", "create page Notification",
                            "page Notification Alert |Disconnected from server.", "link state off", "close link"));
}

TEST_F(Nickname, CancelAfterRegistrationPutsBackTheNickInUse)
{
    Register();
    view.nickname = "wanted";  // stored by the Options dialog before its NICK line
    EXPECT_THAT(AfterStatusLine(FeedAndTake(":irc.test 433 me wanted :Nickname already in use\r\n")),
                ElementsAre(kAskInUse, "nickname = me"));
}

TEST_F(Nickname, AnswerAfterRegistrationIsOnlySent)
{
    Register();
    view.answers = {"other"};
    EXPECT_THAT(AfterStatusLine(FeedAndTake(":irc.test 433 me other :in use\r\n")),
                ElementsAre(kAskInUse, "write \"NICK other\\r\\n\""));
    EXPECT_EQ(view.nickname, "me");
}

TEST_F(Nickname, EmptyAnswerIsRefusedUntilANameComes)
{
    Registering();
    view.answers = {"", "", "third"};
    EXPECT_THAT(AfterStatusLine(FeedAndTake(kInUseLine)),
                ElementsAre(kAskInUse, "error \"Nickname must NOT be empty.\"", kAskInUse,
                            "error \"Nickname must NOT be empty.\"", kAskInUse, "nickname = third", "save settings",
                            "write \"NICK third\\r\\n\""));
}

TEST_F(Nickname, ManyEmptyAnswersDoNotNest)
{
    Register();
    view.answers.assign(100000, std::string());
    Feed(kInUseLine);
    EXPECT_EQ(view.answers.size(), 0u);
    EXPECT_EQ(view.nickname, "me");  // the final Cancel
}

TEST_F(Nickname, OkAfterTheLinkWentDoesNothing)
{
    Registering();
    view.answers = {"other"};
    view.duringModal = [&](const std::string&) { view.connected = false; };
    EXPECT_THAT(AfterStatusLine(FeedAndTake(kInUseLine)), ElementsAre(kAskInUse));
    EXPECT_EQ(view.nickname, "me");
}

TEST_F(Nickname, WhichRepliesOpenTheDialog)
{
    Register();
    EXPECT_THAT(FeedAndTake(":irc.test 432 me bad,nick :Erroneous nickname\r\n"), testing::Contains(kAskErroneous));
    EXPECT_THAT(FeedAndTake(":irc.test 461 me NICK :Not enough parameters\r\n"), testing::Contains(kAskErroneous));
    EXPECT_THAT(FeedAndTake(":irc.test 461 me JOIN :Not enough parameters\r\n"),
                testing::Not(testing::Contains(kAskErroneous)));
}

// A modal dialog runs a nested event loop that can bring more input. Every
// line must be handled exactly once, in the order it arrived.
TEST_F(Nickname, InputArrivingWhileTheDialogIsOpenIsHandledOnceInOrder)
{
    Register();
    int nested = 0;
    view.duringModal = [&](const std::string&) {
        if (nested++ == 0)
            Feed(":irc.test 372 me :B\r\n:irc.test 372 me :C");  // C is not complete yet
    };
    view.answers = {"other"};
    Feed(":irc.test 433 me other :in use\r\n:irc.test 372 me :A\r\n");
    Feed("\r\n:irc.test 372 me :D\r\n");
    std::vector<std::string> motd;
    for (const std::string& call : view.TakeCalls())
        if (call.rfind("status Message ", 0) == 0 && call.size() == 17)
            motd.push_back(call.substr(15, 1));
        else if (call.rfind("ask", 0) == 0 || call.rfind("write", 0) == 0)
            motd.push_back(call.substr(0, 3));
    // The dialog opens; the line after the 433 and the nested input are
    // handled inside it; the NICK goes out when it closes.
    EXPECT_THAT(motd, ElementsAre("ask", "A", "B", "wri", "C", "D"));
}

TEST_F(Nickname, AFurtherNicknameErrorInsideTheDialogOpensAnotherOne)
{
    Registering();
    int nested = 0;
    view.duringModal = [&](const std::string&) {
        if (nested++ == 0)
            Feed(":irc.test 433 * first :Nickname already in use\r\n");
    };
    view.answers = {"first", "second"};
    Feed(kInUseLine);
    std::vector<std::string> asksAndWrites;
    for (const std::string& call : view.TakeCalls())
        if (call.rfind("ask", 0) == 0 || call.rfind("write", 0) == 0)
            asksAndWrites.push_back(call);
    EXPECT_THAT(asksAndWrites, ElementsAre(kAskInUse, kAskInUse, "write \"NICK second\\r\\n\"", "write \"NICK first\\r\\n\""));
    EXPECT_EQ(view.nickname, "first");  // the outer dialog closed last
}

TEST_F(Nickname, AnErrorInsideTheDialogHoldsTheOuterLoopToo)
{
    BuildWorld();
    int nested = 0;
    view.duringModal = [&](const std::string&) {
        if (nested++ == 0)
            Feed("ERROR :Closing link\r\nPING :held\r\n");
    };
    view.answers = {"other"};
    Feed(":irc.test 433 me other :in use\r\n");
    const auto calls = view.TakeCalls();
    EXPECT_THAT(calls, testing::Not(testing::Contains("write \"PONG :held\\r\\n\"")));
    EXPECT_THAT(FeedAndTake(""), ElementsAre("write \"PONG :held\\r\\n\""));
}

}  // namespace

// The nickname dialog and the nesting of line handling inside modal dialogs.
#include <algorithm>

#include "chat/NicknameRules.h"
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
        EXPECT_GE(calls.size(), 1u);
        if (calls.empty())
            return calls;
        EXPECT_EQ(calls[0].rfind("status Message |", 0), 0u) << calls[0];
        calls.erase(calls.begin());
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

// A name the server would refuse, or one that would break the lines it
// goes into, is refused with its reason and asked for again.
TEST_F(Nickname, AnswerTheServerWouldRefuseIsAskedAgain)
{
    Registering();
    view.answers = {"evil  QUIT :o", "two\r\nlines", "-dash", "ok-name"};
    EXPECT_THAT(AfterStatusLine(FeedAndTake(kInUseLine)),
                ElementsAre(kAskInUse, "error \"A nickname has no spaces.\"", kAskInUse,
                            "error \"A nickname has only letters, digits and []\\`_^{|}-.\"", kAskInUse,
                            "error \"A nickname does not start with a digit or \"-\".\"", kAskInUse,
                            "nickname = ok-name", "save settings", "write \"NICK ok-name\\r\\n\""));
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
        if (call.rfind("status Message |", 0) == 0 && call.size() == 18)
            motd.push_back(call.substr(16, 1));
        else if (call.rfind("ask", 0) == 0 || call.rfind("write", 0) == 0)
            motd.push_back(call.substr(0, 3));
    // The dialog opens; the line after the 433 and the nested input are
    // handled inside it; the NICK goes out when it closes.
    EXPECT_THAT(motd, ElementsAre("ask", "A", "B", "wri", "C", "D"));
}

TEST_F(Nickname, AFurtherNicknameErrorInsideTheDialogAsksAgainAfterItCloses)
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
    EXPECT_THAT(asksAndWrites, ElementsAre(kAskInUse, "write \"NICK first\\r\\n\"", kAskInUse,
                                           "write \"NICK second\\r\\n\""));
    EXPECT_EQ(view.nickname, "second");
}

// A server repeating the error while the prompt is open: the prompts never
// nest, keep-alives are answered meanwhile, and the errors seen during one
// prompt ask once more (with the caption of the latest) after it closes.
TEST_F(Nickname, AStreamOfNicknameErrorsNeverNestsPrompts)
{
    Registering();
    int depth = 0, deepest = 0, opened = 0;
    view.duringModal = [&](const std::string& caption) {
        if (caption == "Nickname must NOT be empty.")
            return;
        ++depth;
        deepest = std::max(deepest, depth);
        if (opened++ == 0) {
            for (int i = 0; i < 20000; ++i)
                Feed(i % 1000 == 999 ? ":irc.test 432 * x :Erroneous\r\nPING :k\r\n" : kInUseLine);
        }
        --depth;
    };
    view.answers = {"first", "", "second"};
    Feed(kInUseLine);
    int asks = 0, pongs = 0;
    std::vector<std::string> asksAndNicks;
    for (const std::string& call : view.TakeCalls()) {
        if (call == "write \"PONG :k\\r\\n\"")
            ++pongs;
        else if (call.rfind("ask", 0) == 0 && ++asks)
            asksAndNicks.push_back(call);
        else if (call.rfind("write \"NICK", 0) == 0)
            asksAndNicks.push_back(call);
    }
    EXPECT_EQ(deepest, 1);
    EXPECT_EQ(pongs, 20);
    EXPECT_THAT(asksAndNicks, ElementsAre(kAskInUse, "write \"NICK first\\r\\n\"", kAskErroneous, kAskErroneous,
                                          "write \"NICK second\\r\\n\""));
}

// The link the error came from is gone when the prompt closes: neither the
// answer nor a Cancel acts on the new link, and no further prompt follows.
TEST_F(Nickname, APromptOutlivingItsLinkActsOnNothing)
{
    Registering();
    bool first = true;
    view.duringModal = [&](const std::string&) {
        if (!first)
            return;
        first = false;
        Feed(kInUseLine);       // a further error, waiting for the prompt
        session.DisconnectChat();
        session.ConnectChat();  // the user reconnects from the menu
        session.ChatConnected();
    };
    view.answers = {std::nullopt};
    Feed(kInUseLine);
    const auto calls = view.TakeCalls();
    EXPECT_EQ(std::count(calls.begin(), calls.end(), std::string(kAskInUse)), 1);
    EXPECT_EQ(std::count(calls.begin(), calls.end(), std::string("close link")), 1);
    EXPECT_EQ(calls.back(), "write \"NICK me\\r\\nUSER me 0 * :Quenlo Server Browser\\r\\n\"");
}

TEST_F(Nickname, AnErrorInsideTheDialogEndsTheLinkAndDropsTheAnswer)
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
    EXPECT_THAT(calls, testing::Contains("write \"PONG :held\\r\\n\""));
    EXPECT_THAT(calls, testing::Contains("close link"));
    EXPECT_THAT(calls, testing::Not(testing::Contains("write \"NICK other\\r\\n\"")));
}

// A nickname stored before the rules: the part before its first space or
// control byte; a usable one is kept whole.
TEST(StoredNickname, IsUsedUpToItsFirstSpace)
{
    const struct {
        std::string stored, used;
    } cases[] = {{"quen", "quen"}, {"Ann Lee", "Ann"}, {"evil\r\nQUIT :o", "evil"},
                 {std::string("a\0b", 3), "a"}, {" lead", ""}, {"Ren\xE9 x", "Ren\xE9"}};
    for (const auto& c : cases)
        EXPECT_EQ(UsableStoredNickname(c.stored), c.used) << c.stored;
}

}  // namespace

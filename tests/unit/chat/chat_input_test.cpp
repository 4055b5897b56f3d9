// The Enter key in the three kinds of input line, the chat menu commands and
// what the windows report.
#include "chat/ChatLines.h"
#include "unit/chat/SessionFixture.h"

namespace {

using testing::ElementsAre;
using testing::ElementsAreArray;
using testing::IsEmpty;

// The input line a row types into. Row takes Private to ann's window, Channel to #a's page and
// Notification to an extra page; the last two share ChannelInputEntered and differ in its bool
// argument.
enum class Where { Status, Private, Channel, Notification };

struct EnterCase {
    const char* name;
    Where where;
    // State of the link when Enter is pressed. Row applies it after the world is built, so offline
    // rows still have their page and private window.
    bool connected;
    std::string value;
    std::vector<std::string> calls;
    // What the window is told to do with its input line afterwards: one of the three constants
    // below.
    InputLineOutcome outcome;
};

void PrintTo(const EnterCase& c, std::ostream* os) { *os << c.name; }

// Empty input is the one case that leaves the line alone; refused and offline input is cleared
// just like sent input. The focus flag goes with typing in a channel page and not with success:
// ChannelOffline expects kClearFocus, while the notification page gets kClear from the same
// session method.
constexpr InputLineOutcome kKeep{false, false};
constexpr InputLineOutcome kClear{true, false};
constexpr InputLineOutcome kClearFocus{true, true};

// The rows fix the order of the checks. Empty input ends first, then the notification page refuses
// whatever the link is, then a lost link stops text and commands alike, and only then is a leading
// slash looked at. "/me waves" becomes an action, but "/me" with nothing after it is no action and
// goes out raw as "me". The own style codes are put before plain text and not before actions.
const EnterCase kEnterCases[] = {
    {"StatusEmpty", Where::Status, true, "", {}, kKeep},
    {"StatusOffline", Where::Status, false, "hello", {"status Alert |Disconnected from server."}, kClear},
    {"StatusAction", Where::Status, true, "/me waves", {"status Message |You can't send messages here."}, kClear},
    {"StatusRaw", Where::Status, true, "/JOIN #x", {"write \"JOIN #x\\r\\n\""}, kClear},
    {"StatusText", Where::Status, true, "hello", {"status Message |You can't send messages here."}, kClear},

    {"PrivateEmpty", Where::Private, true, "", {}, kKeep},
    {"PrivateOffline", Where::Private, false, "hello", {"private ann Alert |Disconnected from server."}, kClear},
    {"PrivateAction", Where::Private, true, "/me waves",
     {"write \"PRIVMSG ann :\\x01ACTION waves\\x01\\r\\n\"", "private ann Action |me waves"}, kClear},
    {"PrivateActionAnyCase", Where::Private, true, "/mE waves",
     {"write \"PRIVMSG ann :\\x01ACTION waves\\x01\\r\\n\"", "private ann Action |me waves"}, kClear},
    {"PrivateSlashMeAloneIsRaw", Where::Private, true, "/me", {"write \"me\\r\\n\""}, kClear},
    {"PrivateRaw", Where::Private, true, "/JOIN #x", {"write \"JOIN #x\\r\\n\""}, kClear},
    {"PrivateText", Where::Private, true, "hello",
     {"write \"PRIVMSG ann :\\x0304\\x02hello\\r\\n\"", "private ann Message |<me> \\x0304\\x02hello"}, kClear},

    {"ChannelEmpty", Where::Channel, true, "", {}, kKeep},
    {"ChannelOffline", Where::Channel, false, "hello", {"page #a Alert |Not connected"}, kClearFocus},
    {"ChannelOfflineCommand", Where::Channel, false, "/me waves", {"page #a Alert |Not connected"}, kClearFocus},
    {"ChannelAction", Where::Channel, true, "/ME waves",
     {"write \"PRIVMSG #a :\\x01ACTION waves\\x01\\r\\n\"", "page #a Action |me waves"}, kClearFocus},
    {"ChannelRaw", Where::Channel, true, "/JOIN #x", {"write \"JOIN #x\\r\\n\""}, kClearFocus},
    {"ChannelText", Where::Channel, true, "hello :)",
     {"write \"PRIVMSG #a :\\x0304\\x02hello :)\\r\\n\"", "page #a Message |<me> \\x0304\\x02hello :)"}, kClearFocus},

    {"NotificationEmpty", Where::Notification, true, "", {}, kKeep},
    {"NotificationRefusesEvenOffline", Where::Notification, false, "hello",
     {"page Notification Message |You can't send messages here."}, kClear},
    {"NotificationRefusesRaw", Where::Notification, true, "/JOIN #x",
     {"page Notification Message |You can't send messages here."}, kClear},
};

// The commands the client handles itself, and the lines each one sends.
const EnterCase kTypedCommandCases[] = {
    {"Msg", Where::Channel, true, "/msg bob hi there",
     {"write \"PRIVMSG bob :hi there\\r\\n\"", "page #a Message |-> *bob* hi there"}, kClearFocus},
    {"MsgFromStatus", Where::Status, true, "/MSG bob hi", {"write \"PRIVMSG bob :hi\\r\\n\"", "status Message |-> *bob* hi"},
     kClear},
    {"MsgWithoutText", Where::Channel, true, "/msg bob", {"page #a Message |Usage: /msg nick text"}, kClearFocus},
    {"MsgOffline", Where::Private, false, "/msg bob hi", {"private ann Alert |Disconnected from server."}, kClear},
    {"QueryOpensTheWindow", Where::Channel, true, "/query zed", {"create private zed", "show private zed"}, kClearFocus},
    {"QueryWithText", Where::Status, true, "/query ANN hello",
     {"raise private ann", "show private ann", "write \"PRIVMSG ANN :\\x0304\\x02hello\\r\\n\"",
      "private ann Message |<me> \\x0304\\x02hello"},
     kClear},
    {"QueryOfAChannel", Where::Status, true, "/query #a", {"status Message |Usage: /query nick [text]"}, kClear},
    {"Nick", Where::Private, true, "/nick Quen_2", {"write \"NICK Quen_2\\r\\n\""}, kClear},
    {"NickTakesOneWord", Where::Channel, true, "/nick evil  QUIT :o", {"write \"NICK evil\\r\\n\""}, kClearFocus},
    {"NickAloneLetsTheServerAnswer", Where::Status, true, "/NICK", {"write \"NICK\\r\\n\""}, kClear},
    {"Join", Where::Status, true, "/join #x key", {"write \"JOIN #x key\\r\\n\""}, kClear},
    {"JoinWithoutChannel", Where::Channel, true, "/join", {"page #a Message |Usage: /join #channel [key]"}, kClearFocus},
    {"PartOfThePage", Where::Channel, true, "/part", {"write \"PART #a\\r\\n\""}, kClearFocus},
    {"PartOfThePageWithMessage", Where::Channel, true, "/part see you", {"write \"PART #a :see you\\r\\n\""},
     kClearFocus},
    {"PartOfANamedChannel", Where::Private, true, "/PART &b bye", {"write \"PART &b :bye\\r\\n\""}, kClear},
    {"PartInTheStatusWindow", Where::Status, true, "/part", {"status Message |Usage: /part #channel [message]"}, kClear},
    {"TopicOfThePage", Where::Channel, true, "/topic", {"write \"TOPIC #a\\r\\n\""}, kClearFocus},
    {"TopicSet", Where::Channel, true, "/topic a new :topic", {"write \"TOPIC #a :a new :topic\\r\\n\""}, kClearFocus},
    {"TopicOfANamedChannel", Where::Status, true, "/topic #b x", {"write \"TOPIC #b :x\\r\\n\""}, kClear},
    {"Quit", Where::Status, true, "/quit", {"write \"QUIT\\r\\n\""}, kClear},
    {"QuitWithMessage", Where::Channel, true, "/quit gone fishing", {"write \"QUIT :gone fishing\\r\\n\""}, kClearFocus},
    {"Away", Where::Private, true, "/away lunch", {"write \"AWAY :lunch\\r\\n\""}, kClear},
    {"Back", Where::Private, true, "/away", {"write \"AWAY\\r\\n\""}, kClear},
    {"AnyOtherGoesRaw", Where::Channel, true, "/whois bob", {"write \"whois bob\\r\\n\""}, kClearFocus},
    {"LineBreaksStayInTheLine", Where::Status, true, "/quit a\r\nPRIVMSG x :y",
     {"write \"QUIT :a  PRIVMSG x :y\\r\\n\""}, kClear},
};

// One body serves both tables: the plain kinds of input and the commands the client handles
// itself.
class Enter : public SessionFixture, public testing::WithParamInterface<EnterCase> {};

TEST_P(Enter, Row)
{
    const EnterCase& c = GetParam();
    BuildWorld();
    // The codes make visible which texts get the own style: a plain line and the text after /query
    // carry them, the text of /msg does not. The literal is split so that the digits 0 and 4 are
    // not read into the \x03 escape.
    view.ownStylePrefix = "\x03" "04\x02";
    Feed(":me!u@h JOIN :#a\r\n");  // #a becomes the page typed into
    // Made through the view, for every row, so that the notification rows have a page to type
    // into; it becomes an extra page beside #a and #b.
    const PageHandle notification = view.CreateNotificationPage();
    // Has to follow BuildWorld, which sets the link to connected while registering.
    view.connected = c.connected;
    // Drops the calls from rejoining #a and making the page, which would otherwise stand in front
    // of the row's own.
    view.TakeCalls();

    InputLineOutcome outcome;
    // The session gets the handle and the name from the window that reports the key. The bool
    // alone marks the notification page, as a channel page passes its name in the same place.
    switch (c.where) {
    case Where::Status: outcome = session.StatusInputEntered(c.value); break;
    case Where::Private: outcome = session.PrivateInputEntered(PrivateOf("ann"), "ann", c.value); break;
    case Where::Channel: outcome = session.ChannelInputEntered(PageOf("#a"), "#a", false, c.value); break;
    case Where::Notification: outcome = session.ChannelInputEntered(notification, "Notification", true, c.value); break;
    }
    EXPECT_THAT(view.TakeCalls(), ElementsAreArray(c.calls));
    // Checked apart from the calls, because a row can be silent towards the view and still owe the
    // window an answer, as the empty rows do.
    EXPECT_EQ(outcome, c.outcome);
}

INSTANTIATE_TEST_SUITE_P(InputLines, Enter, testing::ValuesIn(kEnterCases),
                         [](const testing::TestParamInfo<EnterCase>& info) { return std::string(info.param.name); });
// The separate prefix keeps the two tables' test names apart, so a row name has to be unique only
// within its own table.
INSTANTIATE_TEST_SUITE_P(TypedCommands, Enter, testing::ValuesIn(kTypedCommandCases),
                         [](const testing::TestParamInfo<EnterCase>& info) { return std::string(info.param.name); });

class Commands : public SessionFixture {};

// The echo shows what went out: each part of a long message as its own
// line with the own style codes in front, line breaks flattened.
TEST_F(Commands, EchoShowsEachPartAsSent)
{
    BuildWorld();
    view.ownStylePrefix = "\x02";
    std::string words;
    // The words come to 550 characters (ten of 6 and seventy of 7, spaces included) and the start
    // adds 9, which is more than one IRC line of 512 bytes can hold.
    for (int i = 0; i < 80; ++i)
        words += "word" + std::to_string(i) + " ";
    const std::string typed = "one\r\ntwo " + words;
    session.ChannelInputEntered(PageOf("#a"), "#a", false, typed);
    std::vector<std::string> written, echoed;
    for (const std::string& call : view.TakeCalls()) {
        // Each part gives a write and an echo. Sorting them into two lists keeps the order within
        // each, so that entry i of both belongs to part i.
        if (call.rfind("write ", 0) == 0)
            written.push_back(call);
        else
            echoed.push_back(call);
    }
    // The loop below compares wire and echo with this helper's result, so it cannot notice a wrong
    // cut in the helper itself; the three checks after the loop do that on literal text.
    const std::vector<std::string> parts = PrivmsgTexts("#a", typed, "\x02");
    ASSERT_EQ(parts.size(), 2u);
    ASSERT_EQ(written.size(), parts.size());
    ASSERT_EQ(echoed.size(), parts.size());
    for (size_t i = 0; i < parts.size(); ++i) {
        EXPECT_EQ(written[i], "write \"" + view.Show(PrivmsgLine("#a", parts[i])) + "\"") << i;
        EXPECT_EQ(echoed[i], "page #a Message |" + view.Show("<me> " + parts[i])) << i;
    }
    // Each byte of \r\n turns into a space, so "one\r\ntwo" comes out with two spaces in between.
    EXPECT_EQ(parts[0].rfind("\x02one  two word0 ", 0), 0u);
    EXPECT_EQ(parts[0].back(), ' ');  // cut after a space, not inside a word
    // The second part starts with the style code again, since codes do not carry over from one
    // message to the next.
    EXPECT_EQ(parts[1].rfind("\x02word", 0), 0u);
}

// Unlike a typed line, this call gives no alert when the link is gone; the text is dropped
// silently.
TEST_F(Commands, SendChatTextWhileOfflineSendsNothing)
{
    Register();
    view.connected = false;
    session.SendChatText("#a", "hi");
    EXPECT_THAT(view.TakeCalls(), IsEmpty());
}

// A channel name pasted with a line break stays one command.
TEST_F(Commands, JoinAndLeaveNamesStayOneLine)
{
    BuildWorld();
    // The view hands out one answer for each dialog, in this order. In the first, \r\n becomes two
    // spaces, in the second \n becomes one, so QUIT stays part of the JOIN or PART line.
    view.answers = {"#x\r\nQUIT :bye", "#y\nQUIT"};
    session.JoinChannelCommand();
    session.LeaveChannelCommand();
    std::vector<std::string> writes;
    // Leaves out the dialogs' own ask calls.
    for (const std::string& call : view.TakeCalls())
        if (call.rfind("write", 0) == 0)
            writes.push_back(call);
    EXPECT_THAT(writes, ElementsAre("write \"JOIN #x  QUIT :bye\\r\\n\"", "write \"PART #y QUIT\\r\\n\""));
}

// The Options dialog's saved nickname: sent when it differs from the one
// the server knows, as one flattened NICK line.
TEST_F(Commands, SavedNicknameIsSentWhenItChanges)
{
    BuildWorld();
    // Equal to the nick in use, so no line is sent.
    session.NicknameSaved("me");
    session.NicknameSaved("you\r\nQUIT");
    EXPECT_THAT(view.TakeCalls(), ElementsAre("write \"NICK you  QUIT\\r\\n\""));
}

TEST_F(Commands, JoinAndLeave)
{
    BuildWorld();
    // One answer for each command below: a name, a cancelled dialog, an empty name and a name with
    // blanks. Only the cancelled one sends nothing; the others go out exactly as entered.
    view.answers = {"#x", std::nullopt, "", " #y "};
    session.JoinChannelCommand();
    session.JoinChannelCommand();
    session.JoinChannelCommand();
    session.LeaveChannelCommand();
    EXPECT_THAT(view.TakeCalls(),
                ElementsAre("ask \"Join Channel\" \"Enter channel name\"", "write \"JOIN #x\\r\\n\"",
                            "ask \"Join Channel\" \"Enter channel name\"",
                            "ask \"Join Channel\" \"Enter channel name\"", "write \"JOIN \\r\\n\"",
                            "ask \"Leave Channel\" \"Enter channel name\"", "write \"PART  #y \\r\\n\""));
}

TEST_F(Commands, JoinWhenTheLinkWentDuringTheDialog)
{
    BuildWorld();
    view.answers = {"#x"};
    // Runs while the dialog is open. The link is up when the command starts, so the session must
    // look at it after the answer has come back; the entered #x is then dropped, and the alert
    // goes to the current page and the status window.
    view.duringModal = [&](const std::string&) { view.connected = false; };
    session.JoinChannelCommand();
    EXPECT_THAT(view.TakeCalls(),
                ElementsAre("ask \"Join Channel\" \"Enter channel name\"", "page #b Alert |Disconnected from server.",
                            "status Alert |Disconnected from server."));
}

TEST_F(Commands, ChannelList)
{
    Register();
    session.ChannelListCommand();
    // The command only sends the request. The window opens when the server's 321 line arrives.
    EXPECT_THAT(view.TakeCalls(), ElementsAre("write \"LIST\\r\\n\""));
    view.channelListOpen = true;
    session.ChannelListCommand();
    // An open window is emptied and raised at once, so that rows from the earlier list do not mix
    // with the new ones.
    EXPECT_THAT(view.TakeCalls(), ElementsAre("write \"LIST\\r\\n\"", "clear rows", "raise channel list"));
    view.connected = false;
    session.ChannelListCommand();
    EXPECT_THAT(view.TakeCalls(), ElementsAre("status Alert |Disconnected from server."));
}

TEST_F(Commands, ChannelRowJoinsWithoutLookingAtTheLink)
{
    Register();
    view.connected = false;
    session.ChannelRowActivated("#third");
    EXPECT_THAT(view.TakeCalls(), ElementsAre("write \"JOIN #third\\r\\n\""));
}

TEST_F(Commands, ClosingAChannelPageLeavesIt)
{
    BuildWorld();
    const PageHandle a = PageOf("#a");
    // The view drops the page first and the session hears of it afterwards, as when the user
    // closes it. The session must answer with PART alone and not ask for the page to be destroyed
    // again.
    view.UserClosesPage(a);
    session.ChannelPageClosed(a, "#a", false);
    EXPECT_THAT(view.TakeCalls(), ElementsAre("write \"PART #a\\r\\n\""));
    ASSERT_EQ(session.JoinedChannels().size(), 1u);
    // The server's confirmation finds nothing left to close.
    EXPECT_THAT(FeedAndTake(":me!u@h PART #a\r\n"), IsEmpty());
    // #b's user list still opens private windows for its own users.
    const ChannelUser plain = session.JoinedChannels()[0].users[1];
    // A user list reports an item handle, not a nick; the session finds the nick by page and
    // handle. This still has to work for #b after #a's entry in front of it is gone.
    session.PrivateChatRequested(PageOf("#b"), plain.item);
    EXPECT_THAT(view.TakeCalls(), ElementsAre("create private plain", "show private plain"));
}

TEST_F(Commands, ClosingTheNotificationPageSendsNothing)
{
    Register();
    // With no page open, this line makes the notification page that the next line takes as the
    // current one.
    Feed("ERROR :x\r\n");
    const PageHandle page = *view.CurrentPage();
    view.TakeCalls();
    view.UserClosesPage(page);
    session.ChannelPageClosed(page, "Notification", true);
    EXPECT_THAT(view.TakeCalls(), IsEmpty());
    // The next status text that needs a page makes a new one (the first
    // Disconnect only stops the wait for the next connect).
    session.DisconnectChat();
    session.DisconnectChat();
    EXPECT_THAT(view.TakeCalls(), testing::Contains("create page Notification"));
}

TEST_F(Commands, ClosingANotificationPageSparesAChannelOfThatName)
{
    Register();
    // A channel entry with the same name as the notification page.
    Feed(":me!u@h JOIN :Notification\r\n");
    const PageHandle notification = view.CreateNotificationPage();
    view.UserClosesPage(notification);
    // The flag has to keep the session from searching its channels by name; otherwise this entry
    // would be removed and a PART sent for a channel whose page is still open.
    session.ChannelPageClosed(notification, "Notification", true);
    EXPECT_EQ(session.JoinedChannels().size(), 1u);
}

TEST_F(Commands, PrivateChatRaisesAnOpenWindow)
{
    BuildWorld();
    // Puts ann into a user list, so that there is an item to request a chat from; her private
    // window is already open from BuildWorld.
    Feed(":ann!u@h JOIN :#a\r\n");
    const ChannelUser ann = session.JoinedChannels()[0].users.back();
    view.TakeCalls();
    session.PrivateChatRequested(PageOf("#a"), ann.item);
    EXPECT_THAT(view.TakeCalls(), ElementsAre("raise private ann", "show private ann"));
    // A handle that belongs to no user is ignored without a call.
    session.PrivateChatRequested(PageOf("#a"), UserItemHandle{987654});
    EXPECT_THAT(view.TakeCalls(), IsEmpty());
}

TEST_F(Commands, IgnoreFromTheUserListIgnoresThatUsersNick)
{
    BuildWorld();
    Feed(":Ann!u@h JOIN :#a\r\n");
    const ChannelUser ann = session.JoinedChannels()[0].users.back();
    view.TakeCalls();
    EXPECT_FALSE(session.UserIgnored(PageOf("#a"), ann.item));
    // The last argument chooses between ignoring and no longer ignoring. The event line goes to
    // the page whose list was used.
    session.IgnoreRequested(PageOf("#a"), ann.item, true);
    EXPECT_THAT(view.TakeCalls(), ElementsAre("page #a Event |Ignoring Ann.", "ignored saved Ann\\n"));
    EXPECT_TRUE(session.UserIgnored(PageOf("#a"), ann.item));
    // Stored with the spelling of the JOIN, Ann, and found as ann because the lookup folds case.
    EXPECT_TRUE(session.Ignored().Contains("ann", CaseMapping::Rfc1459));
    session.IgnoreRequested(PageOf("#a"), ann.item, false);
    EXPECT_THAT(view.TakeCalls(), ElementsAre("page #a Event |No longer ignoring Ann.", "ignored saved "));
    EXPECT_FALSE(session.UserIgnored(PageOf("#a"), ann.item));
    // A line that is not a user's does nothing.
    session.IgnoreRequested(PageOf("#a"), UserItemHandle{987654}, true);
    EXPECT_THAT(view.TakeCalls(), IsEmpty());
    EXPECT_TRUE(session.Ignored().Nicks().empty());
}

TEST_F(Commands, ClosingAPrivateWindowForgetsThatWindowOnly)
{
    BuildWorld();
    // The rename gives the second window a name that the first already has, so from here only the
    // handle tells them apart.
    Feed(":bob!u@h PRIVMSG me :hi\r\n:bob!u@h NICK :ann\r\n");  // two windows named ann now
    ASSERT_EQ(session.PrivateWindows().size(), 2u);
    const PrivateWindowHandle second = session.PrivateWindows()[1].window;
    view.UserClosesPrivate(second);
    // Forgetting by name would remove the first window as well, and the next line from ann would
    // then open a new one.
    session.PrivateWindowClosed(second);
    ASSERT_EQ(session.PrivateWindows().size(), 1u);
    EXPECT_THAT(FeedAndTake(":ann!u@h PRIVMSG me :still\r\n"), ElementsAre("private ann Message! |<ann> still"));

    view.UserClosesPrivate(PrivateOf("ann"));
    // The session still lists the window until this call, so PrivateOf can look it up once more
    // although the view has already closed it.
    session.PrivateWindowClosed(PrivateOf("ann"));
    EXPECT_THAT(FeedAndTake(":ann!u@h PRIVMSG me :new\r\n"),
                ElementsAre("create private ann minimised", "private ann Message! |<ann> new"));
}

}  // namespace

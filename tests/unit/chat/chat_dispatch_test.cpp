// Received lines against a fixed world (see SessionFixture::BuildWorld):
// each row feeds its bytes and lists every call the view gets, in order.
#include "chat/ChatLines.h"
#include "unit/chat/SessionFixture.h"

namespace {

using namespace std::string_literals;
using testing::ElementsAreArray;

// One row of the table below: bytes as they come off the connection, and the exact record the view
// must hold afterwards. Rows share nothing, because each one runs on a session and a view of its
// own, so a row can be added or moved without touching its neighbours. Where a row feeds several
// lines, the later ones show what the first left behind: in SecondOwnPartDoesNothing the page is
// destroyed once and the second PART finds nothing to close.
struct LineCase {
    // Becomes the last part of the test's name, so it must be unique in the table and made of
    // letters, digits or underscores; GoogleTest stops the run on a name that is not.
    const char* name;
    // A std::string and not a char pointer, because input may hold a zero byte: BytesPassUnchanged
    // uses the s suffix so that the bytes after \0 are kept. Literals are split after an escape
    // when the next letter is a hex digit, since \x01ACTION in one piece would read A and C into
    // the escape, while \x01VERSION needs no split.
    std::string input;
    // Calls spelled as the recording view writes them: a bar stands where the line break and time
    // stamp go, and control bytes such as 1 and 3 show as \x01 and \x03, hence the doubled
    // backslashes. An empty list is a demand too: the input must cause no call at all.
    std::vector<std::string> calls;
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// LineCase. Without it a failing row would be printed as a dump of the struct's raw bytes.
void PrintTo(const LineCase& c, std::ostream* os) { *os << c.name; }

// The mode rows show how arguments are dealt out: letters take them from left to right, and b and
// k use one up although no user changes. For +bkv *!*@bad secret plain, b gets *!*@bad, k gets
// secret and v gets plain; were b or k passed over, the voice would go to the wrong name. Each
// letter that is applied gives its own event line with the sign in force at that point, so -o+v op
// plain ends as -o op and +v plain. A change that leaves the shown prefix alone still rewrites the
// list line, as +v on @op does.
const LineCase kLineCases[] = {
    // --- messages and actions ---
    {"ChannelMessage", ":bob!u@h PRIVMSG #a :hello :there\r\n", {"page #a Message |<bob> hello :there"}},
    {"ChannelAction", ":bob!u@h PRIVMSG #a :\x01" "ACTION waves\x01\r\n", {"page #a Action |bob waves"}},
    {"MentionStandsOut", ":bob!u@h PRIVMSG #a :hey ME, look\r\n",
     {"page #a Alert |<bob> hey ME, look", "mention on #a"}},
    {"MentionInAnAction", ":bob!u@h PRIVMSG #a :\x01" "ACTION pokes me\x01\r\n",
     {"page #a Alert |bob pokes me", "mention on #a"}},
    {"NickInsideAWordIsNoMention", ":bob!u@h PRIVMSG #a :meme time\r\n", {"page #a Message |<bob> meme time"}},
    {"OwnLineNamingOneselfIsNoMention", ":me!u@h PRIVMSG #a :me\r\n", {"page #a Message |<me> me"}},
    {"ActionWithoutClosingByteLosesItsLastLetter", ":bob!u@h PRIVMSG #a :\x01" "ACTION waves\r\n",
     {"page #a Action |bob wave"}},
    {"BareActionMarker", ":bob!u@h PRIVMSG #a :\x01" "ACTION \r\n", {"page #a Action |bob "}},
    {"ActionMarkerNeedsTheSpace", ":bob!u@h PRIVMSG #a :\x01" "ACTION\x01\r\n",
     {"page #a Message |<bob> \\x01ACTION\\x01"}},
    {"MessageToChannelWithoutPage", ":bob!u@h PRIVMSG #zz :x\r\n", {}},
    {"MessageToAnotherNick", ":bob!u@h PRIVMSG other :x\r\n", {}},
    {"FirstPrivateMessageOpensMinimisedWindow", ":bob!u@h PRIVMSG me :psst\r\n",
     {"create private bob minimised", "private bob Message! |<bob> psst"}},
    {"PrivateMessageToOpenWindow", ":ann!u@h PRIVMSG me :again\r\n", {"private ann Message! |<ann> again"}},
    {"PrivateAction", ":ann!u@h PRIVMSG me :\x01" "ACTION nods\x01\r\n", {"private ann Action! |ann nods"}},
    {"NicksCompareAsTheServerFoldsThem", ":ANN!u@h PRIVMSG ME :hi\r\n", {"private ann Message! |<ANN> hi"}},
    {"BytesPassUnchanged", ":bob!u@h PRIVMSG #a :\x03" "4r\0\xE9\r\n"s,
     {"page #a Message |<bob> \\x034r\\x00\xE9"}},
    {"UserNoticeGoesToCurrentPageOnly", ":bob!u@h NOTICE me :psst\r\n", {"page #b Notice |Notice from bob: psst"}},

    // --- joins and parts ---
    {"OwnJoinOpensPage", ":me!u@h JOIN :#c\r\n", {"create page #c", "page #c Event |You are now talking in #c."}},
    {"OwnJoinWithoutColon", ":me!u@h JOIN #c\r\n", {"create page #c", "page #c Event |You are now talking in #c."}},
    {"OwnJoinOfOpenChannel", ":me!u@h JOIN :#a\r\n", {"page #a joined", "page #a Event |Rejoined channel #a."}},
    {"OtherJoin", ":bob!u@h JOIN :#a\r\n", {"user #a + \"bob\"", "page #a Event |bob joined the channel."}},
    {"OtherJoinWithoutColon", ":bob!u@h JOIN #a\r\n", {"user #a + \"bob\"", "page #a Event |bob joined the channel."}},
    {"OtherJoinWithoutPage", ":bob!u@h JOIN :#zz\r\n", {}},
    {"OwnPartClosesPage", ":me!u@h PART #a :bye\r\n", {"destroy page #a"}},
    {"SecondOwnPartDoesNothing", ":me!u@h PART #a\r\n:me!u@h PART :#a\r\n", {"destroy page #a"}},
    {"OtherPart", ":plain!u@h PART #a :bye\r\n", {"user #a - \"plain\"", "page #a Event |plain left the channel."}},
    {"PartOfUnlistedUser", ":zed!u@h PART #a\r\n", {}},

    // --- nick changes, kicks, quits ---
    {"OwnNickChange", ":me!u@h NICK :me2\r\n",
     {"nickname = me2", "save settings", "user #a \"me\" -> \"me2\"", "page #a Event |me is now known as me2.",
      "user #b \"me\" -> \"me2\"", "page #b Event |me is now known as me2."}},
    {"OtherNickChangeKeepsPrefixAndPlace", ":op!u@h NICK :boss\r\n",
     {"user #a \"@op\" -> \"@boss\"", "page #a Event |op is now known as boss."}},
    {"PeerNickChangeRenamesPrivateWindow", ":ann!u@h NICK :anna\r\n",
     {"rename private ann -> anna", "private anna Event |ann is now known as anna."}},
    {"KickOfOther", ":op!u@h KICK #a plain :behave\r\n",
     {"user #a - \"plain\"", "page #a Event |plain was kicked by op (behave)."}},
    {"KickOfSelf", ":op!u@h KICK #a me :out\r\n",
     {"status Alert |You have been kicked from #a by op (out).", "destroy page #a"}},
    {"KickOfSelfWithoutPage", ":op!u@h KICK #zz me :out\r\n", {"status Alert |You have been kicked from #zz by op (out)."}},
    {"KickOfUnlistedUser", ":op!u@h KICK #a zed :x\r\n", {}},
    {"QuitLeavesEveryChannel", ":plain!u@h QUIT :gone\r\n",
     {"user #a - \"plain\"", "page #a Event |plain quit (gone).", "user #b - \"plain\"", "page #b Event |plain quit (gone)."}},
    {"QuitIsNotedInPrivateWindow", ":ann!u@h QUIT :bye\r\n", {"private ann Event |ann quit (bye)."}},

    // --- modes ---
    {"Voice", ":op!u@h MODE #a +v plain\r\n", {"user #a \"plain\" -> \"+plain\"", "page #a Event |op!u@h sets mode +v plain"}},
    {"VoiceTargetAsTrailing", ":op!u@h MODE #a +v :plain\r\n",
     {"user #a \"plain\" -> \"+plain\"", "page #a Event |op!u@h sets mode +v plain"}},
    {"DeopLeavesNoPrefix", ":op!u@h MODE #a -o op\r\n", {"user #a \"@op\" -> \"op\"", "page #a Event |op!u@h sets mode -o op"}},
    {"VoicedOpStillShowsOp", ":op!u@h MODE #a +v op\r\n", {"user #a \"@op\" -> \"@op\"", "page #a Event |op!u@h sets mode +v op"}},
    {"DevoiceOfPlainUser", ":op!u@h MODE #a -v plain\r\n", {"user #a \"plain\" -> \"plain\"", "page #a Event |op!u@h sets mode -v plain"}},
    {"EveryChangeOfTheLine", ":op!u@h MODE #a +ov plain voice\r\n",
     {"user #a \"plain\" -> \"@plain\"", "page #a Event |op!u@h sets mode +o plain",
      "user #a \"+voice\" -> \"+voice\"", "page #a Event |op!u@h sets mode +v voice"}},
    {"SignsSwitchWithinTheLine", ":op!u@h MODE #a -o+v op plain\r\n",
     {"user #a \"@op\" -> \"op\"", "page #a Event |op!u@h sets mode -o op",
      "user #a \"plain\" -> \"+plain\"", "page #a Event |op!u@h sets mode +v plain"}},
    {"ChannelModesTakeTheirArguments", ":op!u@h MODE #a +bkv *!*@bad secret plain\r\n",
     {"page #a Event |op!u@h sets mode +b *!*@bad", "page #a Event |op!u@h sets mode +k secret",
      "user #a \"plain\" -> \"+plain\"", "page #a Event |op!u@h sets mode +v plain"}},
    {"ModeNamesTheChannelInAnotherCase", ":op!u@h MODE #A +v PLAIN\r\n",
     {"user #a \"plain\" -> \"+plain\"", "page #a Event |op!u@h sets mode +v plain"}},
    {"ModeForUnlistedUser", ":op!u@h MODE #a +o zed\r\n", {}},
    {"OtherModeLetter", ":op!u@h MODE #a +m-l\r\n",
     {"page #a Event |op!u@h sets mode +m", "page #a Event |op!u@h sets mode -l"}},
    {"ServerMode", ":irc.test MODE #a +o plain\r\n", {"user #a \"plain\" -> \"@plain\"", "page #a Event |irc.test sets mode +o plain"}},
    {"UnknownUserCommand", ":bob!u@h TOPIC #a :new topic\r\n", {}},

    // --- names as the server compares them ---
    {"ChannelInAnotherCase", ":bob!u@h PRIVMSG #A :hi\r\n", {"page #a Message |<bob> hi"}},
    {"TopicInAnotherCaseTakesTheServersSpelling", ":irc.test 332 me #A :t\r\n",
     {"status Message |#A t ", "rename page #a -> #A", "page #A Event |Topic is 't'."}},
    {"OwnJoinInAnotherCaseIsTheSamePage", ":ME!u@h JOIN :#A\r\n", {"page #a joined", "page #a Event |Rejoined channel #A."}},
    {"NamesInAnotherCaseFillThePage",
     ":me!u@h JOIN :#VANDOR\r\n:irc.test 353 me = #Vandor :me Ann\r\n:ann!u@h PRIVMSG #vandor :hi\r\n",
     {"create page #VANDOR", "page #VANDOR Event |You are now talking in #VANDOR.", "status Message |= #Vandor me Ann ",
      "rename page #VANDOR -> #Vandor", "user #Vandor + \"me\"", "user #Vandor + \"Ann\"",
      "page #Vandor Message |<ann> hi"}},
    {"ClassicMappingFoldsBrackets", ":Ann[1]!u@h PRIVMSG me :a\r\n:ann{1}!u@h PRIVMSG me :b\r\n",
     {"create private Ann[1] minimised", "private Ann[1] Message! |<Ann[1]> a", "private Ann[1] Message! |<ann{1}> b"}},
    {"AsciiMappingKeepsBracketsApart",
     ":irc.test 005 me CASEMAPPING=ascii :are supported\r\n:x[!u@h PRIVMSG me :a\r\n:X{!u@h PRIVMSG me :b\r\n",
     {"status Message |CASEMAPPING=ascii are supported ", "create private x[ minimised", "private x[ Message! |<x[> a",
      "create private X{ minimised", "private X{ Message! |<X{> b"}},
    {"UserInAnotherCaseLeaves", ":PLAIN!u@h PART #a\r\n", {"user #a - \"plain\"", "page #a Event |PLAIN left the channel."}},
    {"LocalChannelShowsMessages", ":me!u@h JOIN :&loc\r\n:bob!u@h PRIVMSG &loc :local\r\n",
     {"create page &loc", "page &loc Event |You are now talking in &loc.", "page &loc Message |<bob> local"}},
    {"ChannelTypesFromTheServer", ":irc.test 005 me CHANTYPES=# :are supported\r\n:bob!u@h PRIVMSG &a :x\r\n",
     {"status Message |CHANTYPES=# are supported "}},
    {"PrefixFromTheServer", ":irc.test 005 me PREFIX=(qaohv)~&@%+ :are supported\r\n:op!u@h MODE #a +h plain\r\n",
     {"status Message |PREFIX=(qaohv)~&@%+ are supported ", "user #a \"plain\" -> \"%plain\"",
      "page #a Event |op!u@h sets mode +h plain"}},
    {"OwnerRanksAboveOp", ":irc.test 005 me PREFIX=(qov)~@+ :are supported\r\n:op!u@h MODE #a +q op\r\n",
     {"status Message |PREFIX=(qov)~@+ are supported ", "user #a \"@op\" -> \"~op\"",
      "page #a Event |op!u@h sets mode +q op"}},

    // --- refusals where the user is ---
    {"CannotSendToChannel", ":irc.test 404 me #a :Cannot send to channel\r\n",
     {"status Message |#a Cannot send to channel ", "page #a Alert |#a Cannot send to channel"}},
    {"CannotSendInAnotherCase", ":irc.test 404 me #A :Cannot send to channel\r\n",
     {"status Message |#A Cannot send to channel ", "page #a Alert |#A Cannot send to channel"}},
    {"RefusedJoins",
     ":irc.test 471 me #x :Channel is full\r\n:irc.test 473 me #x :Invite only\r\n:irc.test 474 me #x :Banned\r\n"
     ":irc.test 475 me #x :Bad key\r\n:irc.test 476 me #x? :Bad mask\r\n",
     {"status Message |#x Channel is full ", "page #b Alert |#x Channel is full", "status Message |#x Invite only ",
      "page #b Alert |#x Invite only", "status Message |#x Banned ", "page #b Alert |#x Banned",
      "status Message |#x Bad key ", "page #b Alert |#x Bad key", "status Message |#x? Bad mask ",
      "page #b Alert |#x? Bad mask"}},
    {"NoSuchChannelWithPage", ":irc.test 401 me #a :No such channel\r\n",
     {"status Message |#a No such channel ", "page #a Alert |#a No such channel"}},
    {"NoSuchNickInAnotherCase", ":irc.test 401 me ANN :No such nick\r\n",
     {"status Message |ANN No such nick ", "private ann Alert |ANN No such nick"}},

    // --- CTCP ---
    {"CtcpVersion", ":bob!u@h PRIVMSG me :\x01VERSION\x01\r\n",
     {"page #b Event |bob asked for CTCP VERSION.",
      "write \"NOTICE bob :\\x01VERSION " + ClientVersionText() + "\\x01\\r\\n\""}},
    {"CtcpPingEchoes", ":bob!u@h PRIVMSG me :\x01PING 1700000000 123\x01\r\n",
     {"page #b Event |bob asked for CTCP PING.", "write \"NOTICE bob :\\x01PING 1700000000 123\\x01\\r\\n\""}},
    {"CtcpTime", ":bob!u@h PRIVMSG #a :\x01TIME\x01\r\n",
     {"page #a Event |bob asked for CTCP TIME.", "write \"NOTICE bob :\\x01TIME 14-11-2023 22:13:20\\x01\\r\\n\""}},
    {"CtcpOncePerSenderASecond",
     ":bob!u@h PRIVMSG me :\x01VERSION\x01\r\n:BOB!u@h PRIVMSG me :\x01PING x\x01\r\n:ann!u@h PRIVMSG me :\x01PING y\x01\r\n",
     {"page #b Event |bob asked for CTCP VERSION.",
      "write \"NOTICE bob :\\x01VERSION " + ClientVersionText() + "\\x01\\r\\n\"", "page #b Event |BOB asked for CTCP PING.",
      "page #b Event |ann asked for CTCP PING.", "write \"NOTICE ann :\\x01PING y\\x01\\r\\n\""}},
    {"OtherCtcpIsAnEventLine", ":bob!u@h PRIVMSG #a :\x01" "FINGER\x01\r\n", {"page #a Event |bob asked for CTCP FINGER."}},
    {"CtcpToAnotherNick", ":bob!u@h PRIVMSG other :\x01VERSION\x01\r\n", {}},

    // --- server lines ---
    {"ServerNoticeGoesToPageAndStatus", ":irc.test NOTICE me :hello\r\n", {"page #b Notice |hello", "status Notice |hello"}},
    {"GenericReply", ":irc.test 372 me :- motd\r\n", {"status Message |- motd "}},
    {"ReplyWithOnlyTheNick", ":irc.test 376 me\r\n", {"status Message | "}},
    {"ReplyPiecesInOrder", ":irc.test 005 me A=1 B :are supported\r\n",
     {"status Message |A=1 B are supported "}},
    {"IdleTime", ":irc.test 317 me bob 12 1700000000 :seconds idle, signon time\r\n",
     {"status Message |bob has been idle 12 seconds - signed on 14-11-2023 22:13:20"}},
    {"Topic", ":irc.test 332 me #a :the \x02topic\r\n",
     {"status Message |#a the \\x02topic ", "page #a Event |Topic is 'the \\x02topic'."}},
    {"TopicOfChannelWithoutPage", ":irc.test 332 me #zz :t\r\n", {"status Message |#zz t "}},
    {"TopicSetter", ":irc.test 333 me #a op 1700000000\r\n",
     {"status Message |#a op 1700000000  ",
      "page #a Event |Set by op on 14-11-2023 22:13:20."}},
    {"TopicSetterTimeAsTrailing", ":irc.test 333 me #a op!u@h :1700000000\r\n",
     {"status Message |#a op!u@h 1700000000 ",
      "page #a Event |Set by op!u@h on 14-11-2023 22:13:20."}},
    {"NamesAddOnlyNewUsers", ":irc.test 353 me = #b :@me plain  +new ~own &adm %half\r\n",
     {"status Message |= #b @me plain  +new ~own &adm %half ",
      "user #b + \"+new\"", "user #b + \"~own\"", "user #b + \"&adm\"", "user #b + \"%half\""}},
    {"NamesTakeOnePrefixCharacter", ":irc.test 353 me = #b :@+both\r\n",
     {"status Message |= #b @+both ", "user #b + \"@+both\""}},
    {"NamesOfChannelWithoutPage", ":irc.test 353 me = #zz :x y\r\n",
     {"status Message |= #zz x y "}},
    {"ListStartOpensTheWindow", ":irc.test 321 me Channel :Users Name\r\n",
     {"status Message |Channel Users Name ", "open channel list"}},
    {"ListRowWithoutWindow", ":irc.test 322 me #a 3 :topic\r\n",
     {"status Message |#a 3 topic "}},
    {"ListRowsAfterStart", ":irc.test 321 me Channel :Users Name\r\n:irc.test 322 me #a 3 :[+nt] \x03" "4topic\r\n",
     {"status Message |Channel Users Name ", "open channel list",
      "status Message |#a 3 [+nt] \\x034topic ",
      "row #a | 3 | [+nt] \\x034topic"}},
    {"NoSuchChannel", ":irc.test 401 me #nochan :No such nick or channel name\r\n",
     {"status Message |#nochan No such nick or channel name ",
      "page #b Alert |#nochan No such nick or channel name"}},
    {"NoSuchNickWithPrivateWindow", ":irc.test 401 me ann :No such nick\r\n",
     {"status Message |ann No such nick ", "private ann Alert |ann No such nick"}},
    {"NoSuchNickWithoutPrivateWindow", ":irc.test 401 me zed :No such nick\r\n",
     {"status Message |zed No such nick ", "page #b Alert |zed No such nick"}},
    {"NotEnoughParamsForOtherCommand", ":irc.test 461 me JOIN :Not enough parameters\r\n",
     {"status Message |JOIN Not enough parameters "}},

    // --- unprefixed lines ---
    {"Ping", "PING :irc.test\r\n", {"write \"PONG :irc.test\\r\\n\""}},
    {"PingWithoutToken", "PING\r\n", {"write \"PONG :\\r\\n\""}},
    {"PingTokenWithoutColonIsEchoed", "PING 12345\r\n", {"write \"PONG :12345\\r\\n\""}},
    {"UnprefixedNoticeIsDropped", "NOTICE AUTH :*** Looking up your hostname\r\n", {}},
    {"OtherUnprefixedLineIsDropped", "PRIVMSG #a :x\r\n", {}},

    // --- degenerate lines: quiet, and nothing read past the end ---
    {"EmptyLine", "\r\n", {}},
    {"LoneColon", ":\r\n", {}},
    {"PrefixWithoutCommand", ":irc.test\r\n:irc.test  \r\n:bob!u@h :x\r\n", {}},
    {"UserCommandsWithoutParams",
     ":bob!u@h PRIVMSG\r\n:bob!u@h JOIN\r\n:bob!u@h PART\r\n:bob!u@h KICK\r\n:bob!u@h MODE\r\n:bob!u@h NICK\r\n", {}},
    // Lines lacking the name they act on change nothing (the stored
    // nickname, pages, windows, list rows).
    {"OwnJoinWithoutChannel", ":me!u@h JOIN\r\n:me!u@h JOIN :\r\n", {}},
    {"OwnNickWithoutNickname", ":me!u@h NICK\r\n:me!u@h NICK :\r\n", {}},
    {"KickWithoutNick", ":op!u@h KICK #a\r\n:op!u@h KICK #a :\r\n", {}},
    {"UserLineWithoutNick", ":!u@h PRIVMSG me :x\r\n:!u@h JOIN :#a\r\n", {}},
    {"ListRowWithoutChannel", ":irc.test 321 me\r\n:irc.test 322 me\r\n",
     {"status Message | ", "open channel list", "status Message | "}},
    {"QuitWithoutReasonStillCounts", ":plain!u@h QUIT\r\n",
     {"user #a - \"plain\"", "page #a Event |plain quit ().", "user #b - \"plain\"", "page #b Event |plain quit ()."}},
    {"ServerRepliesWithoutParams", ":irc.test 317\r\n:irc.test 333\r\n:irc.test 353\r\n:irc.test 322\r\n",
     {"status Message | has been idle  seconds - signed on 31-12-1969 23:59:59", "status Message |", "status Message |",
      "status Message |"}},
    {"TimeBeyondTheCalendar", ":irc.test 317 me bob 1 99999999999999999999999\r\n",
     {"status Message |bob has been idle 1 seconds - signed on 99999999999999999999999"}},
};

// Adds WithParamInterface and not TestWithParam, which would bring in testing::Test a second time
// and make the base ambiguous. The inherited TearDown runs after every row, so a row also fails
// when the view has noted a violation, even if its calls match.
class ReceivedLines : public SessionFixture, public testing::WithParamInterface<LineCase> {};

// All lines of a row arrive at the same instant, since the clock is fixed at the second that
// prints as 14-11-2023 22:13:20. That makes CtcpOncePerSenderASecond certain: bob gets an answer,
// BOB counts as the same sender and is only noted on the page, and ann, a different sender, gets
// her answer within the same second.
TEST_P(ReceivedLines, GiveTheseCalls)
{
    // The world decides where lines without a place of their own go. #b was joined last and is the
    // current page, so a notice from bob or a 401 for zed shows there, while a 401 for #a goes to
    // #a's page and one for ann to her private window.
    BuildWorld();
    // The matcher compares count and order, so a single extra call fails the row. Order matters in
    // QuitLeavesEveryChannel, for example: #a's list line goes and #a's event is written before #b
    // is touched.
    EXPECT_THAT(FeedAndTake(GetParam().input), ElementsAreArray(GetParam().calls));
}

// The lambda names each test after its row, giving Dispatch/ReceivedLines.GiveTheseCalls/Ping. The
// default would be a running number, which shifts for all later rows when one is inserted.
INSTANTIATE_TEST_SUITE_P(Dispatch, ReceivedLines, testing::ValuesIn(kLineCases),
                         [](const testing::TestParamInfo<LineCase>& info) { return std::string(info.param.name); });

// --- effects on the lists that the calls alone do not show ---

class Lists : public SessionFixture {};

// Pins the starting state the table relies on, so that a change in BuildWorld can be told apart
// from a change in how received lines are handled.
TEST_F(Lists, WorldAsBuilt)
{
    BuildWorld();
    // Users reads the session's entry and also compares it with the lines of the view's own list,
    // so one expectation covers both copies. The order is that of the names reply and not
    // alphabetical: plain stands before me here.
    EXPECT_EQ(Users("#a"), (std::vector<std::string>{"@op", "+voice", "plain", "me"}));
    EXPECT_EQ(Users("#b"), (std::vector<std::string>{"me", "plain"}));
    // The window is ann's, from her private message; being listed in a channel gives nobody a
    // window.
    EXPECT_EQ(session.PrivateWindows().size(), 1u);
}

// The nick is compared without its prefix, so @op is found as op and skipped. NamesAddOnlyNewUsers
// relies on the same rule: @me adds nothing while me is already listed without a prefix.
TEST_F(Lists, NamesReceivedTwiceAddNobody)
{
    BuildWorld();
    Feed(":irc.test 353 me = #a :@op +voice plain me\r\n");
    EXPECT_EQ(Users("#a"), (std::vector<std::string>{"@op", "+voice", "plain", "me"}));
}

TEST_F(Lists, ModeChangesKeepTheOrder)
{
    BuildWorld();
    // Taken one by one: plain gets voice and shows as +plain; op gets voice but still shows @,
    // because op outranks voice; voice loses an op status it never had and stays +voice.
    Feed(":op!u@h MODE #a +v plain\r\n:op!u@h MODE #a +v op\r\n:op!u@h MODE #a -o voice\r\n");
    // A changed prefix rewrites the user's line in place. Removing the user and adding it again
    // would put +plain behind me.
    EXPECT_EQ(Users("#a"), (std::vector<std::string>{"@op", "+voice", "+plain", "me"}));
    // Both statuses are kept: taking op away shows the voice again.
    Feed(":op!u@h MODE #a -o op\r\n");
    // Reading the front also shows that losing op does not move the user from first place.
    EXPECT_EQ(Users("#a").front(), "+op");
    // A newcomer goes to the end without a prefix, also after modes have rewritten earlier lines;
    // Users checks that the view's list agrees.
    Feed(":x!u@h JOIN :#a\r\n");
    EXPECT_EQ(Users("#a").back(), "x");
}

// The nick in use is held by the session and the stored setting by the view; a NICK line from the
// user's own nick has to change both.
TEST_F(Lists, OwnNickChangeUpdatesCurrentNick)
{
    BuildWorld();
    Feed(":me!u@h NICK :me2\r\n");
    EXPECT_EQ(session.CurrentNick(), "me2");
    EXPECT_EQ(view.nickname, "me2");
    // Later lines recognise the new nick.
    EXPECT_THAT(FeedAndTake(":me2!u@h PART #b\r\n"), ElementsAreArray({"destroy page #b"}));
}

// Servers cut a long nick or take its first word: the welcome is
// addressed to the nick the server knows, and that is the user's.
TEST_F(Lists, TheNickIsTheOneTheWelcomeNames)
{
    // Set by hand because Register would store me and feed a welcome that names it, while here the
    // stored nickname and the one in the welcome must differ.
    view.connected = true;
    view.nickname = "averyveryverylongnickname";
    Feed(":irc.test 001 averyvery :Welcome\r\n");
    // The first parameter of the 001 line becomes the nick in use.
    EXPECT_EQ(session.CurrentNick(), "averyvery");
    // The stored setting keeps its full length, unlike after a NICK line, which rewrites it too.
    EXPECT_EQ(view.nickname, "averyveryverylongnickname");
    // Both lines depend on the shortened nick. Measured against the stored one, the JOIN would be
    // a stranger's in a channel without a page and the PRIVMSG would be meant for somebody else,
    // and the table shows that both of those give no call. AveryVery also shows that the addressee
    // is compared without regard to case.
    EXPECT_THAT(FeedAndTake(":averyvery!u@h JOIN :#c\r\n:bob!u@h PRIVMSG AveryVery :psst\r\n"),
                ElementsAreArray({"create page #c", "page #c Event |You are now talking in #c.",
                                  "create private bob minimised", "private bob Message! |<bob> psst"}));
    // No own style is set here, so the text goes out as typed. The echo must carry averyvery as
    // well, so that what the user sees matches the nick the server uses.
    session.ChannelInputEntered(PageOf("#c"), "#c", false, "hi");
    EXPECT_THAT(view.TakeCalls(), ElementsAreArray({"write \"PRIVMSG #c :hi\\r\\n\"", "page #c Message |<averyvery> hi"}));
}

TEST_F(Lists, RenamedPeerKeepsItsWindow)
{
    BuildWorld();
    // The private window is renamed along with its peer. If it still went by ann, the next line
    // from anna would find no window and open a second one, minimised.
    Feed(":ann!u@h NICK :anna\r\n");
    EXPECT_THAT(FeedAndTake(":anna!u@h PRIVMSG me :still here\r\n"),
                ElementsAreArray({"private anna Message! |<anna> still here"}));
}

TEST_F(Lists, KickAndPartRemoveTheEntry)
{
    BuildWorld();
    // A kick of the user ends the channel as an own PART does: the page and the session's entry go
    // together, and #b stays.
    Feed(":op!u@h KICK #a me :out\r\n");
    // An ASSERT, because the next check indexes the first entry and must not run on an empty list.
    ASSERT_EQ(session.JoinedChannels().size(), 1u);
    EXPECT_EQ(session.JoinedChannels()[0].name, "#b");
    // #b's users still map to #b's own list lines.
    EXPECT_EQ(Users("#b"), (std::vector<std::string>{"me", "plain"}));
}

TEST_F(Lists, QuitRemovesTheUserEverywhere)
{
    BuildWorld();
    // QUIT names no channel, so the nick has to be looked up in every entry; both #a and #b list
    // plain.
    Feed(":plain!u@h QUIT :gone\r\n");
    EXPECT_EQ(Users("#a"), (std::vector<std::string>{"@op", "+voice", "me"}));
    EXPECT_EQ(Users("#b"), (std::vector<std::string>{"me"}));
    // The window belongs to ann, so plain's quit leaves it. Even a quit of ann's would only be
    // noted in it, as QuitIsNotedInPrivateWindow expects.
    EXPECT_EQ(session.PrivateWindows().size(), 1u);
}

TEST_F(Lists, NoticesWithoutAnyPage)
{
    // Registered but in no channel, so there is no current page to write to.
    Register();
    // With a page open this notice shows there and not in the status window. Without one the
    // status window takes it, and no notification page is made for it.
    EXPECT_THAT(FeedAndTake(":bob!u@h NOTICE me :psst\r\n"), ElementsAreArray({"status Notice |Notice from bob: psst"}));
    // A server notice goes to page and status window when both exist; here the status line is left
    // alone and must not come twice.
    EXPECT_THAT(FeedAndTake(":irc.test NOTICE me :hello\r\n"), ElementsAreArray({"status Notice |hello"}));
    // A 401 gives a status line and, where a page or window can take it, an alert too. Here the
    // alert has nowhere to go and is dropped.
    EXPECT_THAT(FeedAndTake(":irc.test 401 me #x :No such\r\n:irc.test 401 me zed :No such\r\n"),
                ElementsAreArray({"status Message |#x No such ",
                                  "status Message |zed No such "}));
}

TEST_F(Lists, ListStartWhileOpenKeepsTheRows)
{
    Register();
    // Stands for a channel list window already on screen. With the flag unset, the same line gives
    // the opening call, as in ListStartOpensTheWindow.
    view.channelListOpen = true;
    const auto calls = FeedAndTake(":irc.test 321 me Channel :Users Name\r\n");
    // Looks only for the opening call; the status line that a 321 gives is covered by the table
    // row.
    EXPECT_THAT(calls, testing::Not(testing::Contains("open channel list")));
}

}  // namespace

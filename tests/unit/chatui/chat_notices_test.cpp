// Which chat lines raise a desktop notification, what it says, how often,
// and the tray's count of unread private conversations.
#include <gtest/gtest.h>

#include "chatui/ChatNotices.h"

namespace {

using namespace std::chrono_literals;

// The user's own nick is fixed at "quen", so a target of "quen" makes a private message, "#v" a
// channel line, and "bob" a line meant for somebody else.
ReceivedChatMessage Msg(std::string_view sender, std::string_view target, std::string_view text,
                        bool active = false, bool action = false)
{
    ReceivedChatMessage m;
    m.sender = sender;
    m.target = target;
    m.text = text;
    m.action = action;
    m.ownNick = "quen";
    m.conversationActive = active;
    return m;
}

TEST(ChatNotices, WhichMessagesEarnANotice)
{
    // A private line earns a notice by itself, a channel line only when its text names the user.
    // An active conversation silences both, and a line sent by "quen" earns none even though it
    // holds the name.
    struct Case {
        const char* name;
        ReceivedChatMessage message;
        bool notice;
    } cases[] = {
        {"private message", Msg("Ann", "quen", "hello"), true},
        {"private action", Msg("Ann", "quen", "waves", false, true), true},
        {"private window active", Msg("Ann", "quen", "hello", true), false},
        {"channel line naming the user", Msg("Ann", "#v", "quen: ready?"), true},
        {"any case of the name", Msg("Ann", "#v", "hi QUEN!"), true},
        {"name in bold", Msg("Ann", "#v", "hi \x02quen\x02"), true},
        {"channel action naming the user", Msg("Ann", "#v", "pokes quen", false, true), true},
        {"channel line without the name", Msg("Ann", "#v", "hello all"), false},
        {"name inside a longer word", Msg("Ann", "#v", "quenlo and quen_bot"), false},
        {"main window active", Msg("Ann", "#v", "quen?", true), false},
        {"own echo", Msg("quen", "#v", "quen here"), false},
        {"to another nick", Msg("Ann", "bob", "quen"), false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(NoticeFor(c.message).has_value(), c.notice) << c.name;
}

TEST(ChatNotices, TitleBodyAndConversation)
{
    // The literal is split after \x03 because a hex escape takes every hex digit that follows, so
    // "\x034" would be one character. The colour code with its 4 and the closing \x0f are dropped,
    // while "<b>&" comes through unescaped.
    EXPECT_EQ(NoticeFor(Msg("Ann", "quen", "\x03" "4red\x0f <b>&")),
              (ChatNotice{"Ann", true, "Ann", "red <b>&"}));
    EXPECT_EQ(NoticeFor(Msg("Ann", "#v", "quen: go")), (ChatNotice{"#v", false, "Ann in #v", "quen: go"}));
    // An action's text lacks its subject, so the sender is put in front of it in the body.
    EXPECT_EQ(NoticeFor(Msg("Ann", "quen", "waves", false, true)), (ChatNotice{"Ann", true, "Ann", "Ann waves"}));
    // Bytes that are not UTF-8 show as Windows-1252.
    EXPECT_EQ(NoticeFor(Msg("J\xe9r", "quen", "caf\xe9"))->body, "caf\xc3\xa9");
    // The title is converted like the body: the lone byte E9 becomes C3 A9.
    EXPECT_EQ(NoticeFor(Msg("J\xe9r", "quen", "x"))->title, "J\xc3\xa9r");
}

TEST(ChatNotices, LongBodiesAreCutAtWholeCharacters)
{
    // The limit counts bytes of text and the three-byte ellipsis comes on top, so 4 bytes are kept
    // and 7 returned.
    EXPECT_EQ(NoticeBody("abcdef", 4), "abcd\xE2\x80\xA6");
    // A cut at 3 bytes would fall between C3 and A9, so it moves back to 2.
    EXPECT_EQ(NoticeBody("ab\xc3\xa9z", 3), "ab\xE2\x80\xA6") << "no half character";
    // CR and LF each turn into a space of their own, hence two spaces.
    EXPECT_EQ(NoticeBody("line\r\nbreak"), "line  break");
    const std::string huge(100000, 'x');
    EXPECT_EQ(NoticeBody(huge).size(), kNoticeBodyLimit + 3);
}

TEST(ChatNotices, MentionsNickAsAWord)
{
    // Underscore and square brackets count as nick characters, so "[quen]" is a different nick;
    // comma, @ and parentheses end the word. One whole-word hit is enough, whatever "quenx" later
    // in the line would give.
    const std::pair<const char*, bool> cases[] = {
        {"quen", true},         {"quen, hi", true},   {"@quen", true},    {"(quen)", true},
        {"quenlo", false},      {"xquen", false},     {"quen_", false},   {"[quen]", false},
        {"a quen b quenx", true}, {"", false},         {"que", false},
    };
    for (const auto& [text, want] : cases)
        EXPECT_EQ(MentionsNick(text, "quen"), want) << text;
    // An empty nick must not count as found in every text.
    EXPECT_FALSE(MentionsNick("anything", ""));
}

TEST(ChatNotices, ThrottleAllowsOnePerConversationPerGap)
{
    NoticeThrottle throttle(5s);
    const auto t0 = NoticeThrottle::Clock::time_point{} + 100s;
    EXPECT_TRUE(throttle.Allow("Ann", t0));
    EXPECT_FALSE(throttle.Allow("Ann", t0 + 1s));
    EXPECT_TRUE(throttle.Allow("#v", t0 + 1s)) << "each conversation has its own gap";
    // The gap runs from the last notice let through, at t0. The refused asks at 1 s and 4.999 s do
    // not extend it, so 5 s passes.
    EXPECT_FALSE(throttle.Allow("Ann", t0 + 4999ms));
    EXPECT_TRUE(throttle.Allow("Ann", t0 + 5s));
    // Conversations whose gap is over are forgotten.
    for (int i = 0; i < 1000; ++i)
        throttle.Allow("nick" + std::to_string(i), t0 + 10s);
    EXPECT_TRUE(throttle.Allow("other", t0 + 20s));
    // By t0 + 20s the gaps of "Ann", "#v" and the thousand nicks asked for at t0 + 10s are all
    // over, which leaves "other" alone.
    EXPECT_EQ(throttle.Tracked(), 1u);
}

// Times (seconds after t0) at which notifications are asked for, and
// whether each goes out.
TEST(ChatNotices, RateAllowsABurstThenOneEveryTwoSecondsAndTenAMinute)
{
    const auto t0 = NoticeRate::Clock::time_point{} + 100s;
    // With three to spend and one regained every 2 s, an ask at 1.9 s is still short of one and at
    // 2 s has it. Asking every 2 s from 0 to 18 s never runs short, but makes ten, so the next
    // waits until the first is a full 60 s old. Thirty quiet seconds give back three, not fifteen.
    struct Case {
        const char* what;
        std::vector<std::pair<double, bool>> asks;
    } cases[] = {
        {"a burst of three, then refills", {{0, true}, {0, true}, {0, true}, {0, false}, {1.9, false}, {2, true},
                                            {2.1, false}, {4, true}}},
        {"ten a minute at most", {{0, true},  {2, true},  {4, true},  {6, true},   {8, true},  {10, true},
                                  {12, true}, {14, true}, {16, true}, {18, true},  {20, false}, {40, false},
                                  {59.9, false}, {60, true}}},
        {"a quiet while gives the burst back", {{0, true}, {0, true}, {0, true}, {30, true}, {30, true}, {30, true},
                                                 {30, false}}},
    };
    for (const Case& c : cases) {
        // The asks of one case build on each other, so each case needs a fresh object.
        NoticeRate rate;
        for (const auto& [at, allowed] : c.asks) {
            // Fractional seconds do not convert to the clock's own ticks implicitly, hence the
            // cast.
            const auto when = t0 + std::chrono::duration_cast<NoticeRate::Clock::duration>(
                                       std::chrono::duration<double>(at));
            EXPECT_EQ(rate.Allow(when), allowed) << c.what << " at " << at << " s";
        }
    }
}

TEST(ChatNotices, AFailedServiceIsLeftAloneForAWhileAndSaidOnce)
{
    const auto t0 = NoticeRate::Clock::time_point{} + 100s;
    NoticeRate rate;
    EXPECT_TRUE(rate.Allow(t0));
    EXPECT_TRUE(rate.Failed(t0 + 1s)) << "said the first time";
    EXPECT_FALSE(rate.Allow(t0 + 60s));
    // The back-off counts from the failure at t0 + 1s, so t0 + 300s is still 1 s too early.
    EXPECT_FALSE(rate.Allow(t0 + 1s + 299s));
    EXPECT_TRUE(rate.Allow(t0 + 1s + 300s)) << "tried again after the back-off";
    EXPECT_FALSE(rate.Failed(t0 + 302s)) << "not said again";
    // The second failure went unsaid but still started a new back-off: only 98 s have passed since
    // t0 + 302s.
    EXPECT_FALSE(rate.Allow(t0 + 400s));
}

TEST(ChatNotices, UnreadCountAndTooltip)
{
    UnreadConversations unread;
    EXPECT_EQ(UnreadTooltip(unread.Count()), "");
    unread.MarkUnread(1);
    // Marking the same conversation twice counts it once.
    unread.MarkUnread(1);
    EXPECT_EQ(UnreadTooltip(unread.Count()), "1 unread private conversation");
    unread.MarkUnread(2);
    EXPECT_EQ(UnreadTooltip(unread.Count()), "2 unread private conversations");
    unread.MarkRead(1);
    // Conversation 7 was never unread, so reading it must leave the count alone.
    unread.MarkRead(7);
    EXPECT_EQ(unread.Count(), 1u);
    // The second argument counts mentions; a part whose count is zero is left out, and each part
    // has its own singular and plural.
    EXPECT_EQ(UnreadTooltip(1, 1), "1 unread private conversation, 1 mention");
    EXPECT_EQ(UnreadTooltip(0, 3), "3 mentions");
    EXPECT_EQ(UnreadTooltip(2, 0), "2 unread private conversations");
}

}  // namespace

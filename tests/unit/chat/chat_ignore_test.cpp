// Ignored nicks: their lines go nowhere, compared as the server compares
// nicks, and the list is kept when it changes.
#include "unit/chat/SessionFixture.h"

namespace {

using testing::ElementsAre;
using testing::IsEmpty;

class Ignore : public SessionFixture {
protected:
    // Presses Enter in #a's input line and returns just the calls this caused, dropping older ones
    // first. It needs BuildWorld to have run, since PageOf fails the test when #a has no entry.
    std::vector<std::string> Type(const std::string& value)
    {
        view.TakeCalls();
        session.ChannelInputEntered(PageOf("#a"), "#a", false, value);
        return view.TakeCalls();
    }
};

TEST_F(Ignore, AnIgnoredNicksLinesGoNowhereUntilUnignored)
{
    BuildWorld();
    EXPECT_THAT(Type("/ignore [Plain]"),
                ElementsAre("page #a Event |Ignoring [Plain].", "ignored saved [Plain]\\n"));
    // The classic case mapping makes {plain} the same nick.
    const std::string lines = ":{plain}!u@h PRIVMSG #a :hello\r\n"
                              ":{plain}!u@h PRIVMSG #a :\x01" "ACTION waves\x01\r\n"
                              ":{plain}!u@h PRIVMSG me :psst\r\n"
                              ":{plain}!u@h NOTICE me :note\r\n"
                              ":{plain}!u@h PRIVMSG me :\x01VERSION\x01\r\n";
    // Message, action, private message, notice and CTCP request are each dropped whole: no window
    // opens for the sender and no CTCP reply is written.
    EXPECT_THAT(FeedAndTake(lines), IsEmpty());
    EXPECT_EQ(session.PrivateWindows().size(), 1u);  // only ann's
    // Nothing changes on the wire, and others still show.
    EXPECT_THAT(FeedAndTake(":op!u@h PRIVMSG #a :hi\r\n"), ElementsAre("page #a Message |<op> hi"));

    EXPECT_THAT(Type("/ignore"), ElementsAre("page #a Event |Ignored: [Plain]"));
    // The nick is removed under another spelling than it was added with, by the same folding of
    // brackets and letters, and the saved text is then empty.
    EXPECT_THAT(Type("/unignore {PLAIN}"),
                ElementsAre("page #a Event |No longer ignoring {PLAIN}.", "ignored saved "));
    EXPECT_THAT(FeedAndTake(":plain!u@h PRIVMSG #a :back\r\n"), ElementsAre("page #a Message |<plain> back"));
    EXPECT_THAT(Type("/unignore plain"), ElementsAre("page #a Event |plain was not ignored."));
    EXPECT_THAT(Type("/ignore"), ElementsAre("page #a Event |Nobody is ignored."));
}

TEST(IgnoredNicks, TheFileReadsBackAndBadLinesAreSkipped)
{
    IgnoredNicks list;
    EXPECT_TRUE(list.Add("bob", CaseMapping::Rfc1459));
    EXPECT_FALSE(list.Add("BOB", CaseMapping::Rfc1459));
    EXPECT_TRUE(list.Add("\xe9ve", CaseMapping::Rfc1459));
    EXPECT_FALSE(list.Add("two words", CaseMapping::Rfc1459));
    EXPECT_EQ(list.Encode(), "bob\n\xe9ve\n");
    EXPECT_EQ(IgnoredNicks::Decode(list.Encode()).Nicks(), list.Nicks());
    // Only two entries survive: a loses its \r, the blank line and "b c" are skipped, A is a by
    // folding, the 100 letters are refused, and z counts without a line end.
    EXPECT_EQ(IgnoredNicks::Decode("a\r\n\r\nb c\nA\n" + std::string(100, 'x') + "\nz").Nicks(),
              (std::vector<std::string>{"a", "z"}));
}

}  // namespace

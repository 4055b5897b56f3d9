// Random and garbage input must leave the session and the windows consistent:
// no handle used after its window is gone, every user list line accounted
// for, the buffer bounded. Fixed seeds keep it repeatable.
#include <random>
#include <string_view>

#include "unit/chat/SessionFixture.h"

namespace {

// Views, so that one word can be a NUL byte.
const std::string_view kWords[] = {
    ":", " ", "  ", " :", "!", "@", "#", "#a", "#b", "&x", "+", "-", "+o", "-v", "+ov", "me", "ann", "bob", "op",
    "irc.test", "bob!u@h", "me!u@h", "ann!u@h", "PRIVMSG", "NOTICE", "JOIN", "PART", "NICK", "KICK", "MODE",
    "QUIT", "PING", "ERROR", "001", "317", "321", "322", "332", "333", "353", "401", "432", "433", "461", "372",
    "\x01", "\x01" "ACTION ", "\x03" "4,1", "\x02", "\r", "\n", "\r\n", "\r\n", "\r\n", std::string_view("\0", 1),
    "\xE9", "\xC3\xA9", "1700000000", "99999999999999999999", "=", "@me +ann plain",
};

// One random stream, rng, decides the input bytes, where they are cut, the user's actions, the
// dialog answers and whether the link flips, so a seed fixes the whole run for a given standard
// library. Adding, dropping or reordering a single Pick changes everything drawn after it.
struct Fuzz : SessionFixture {
    std::mt19937 rng;
    // Number of FeedSome calls now running from inside a dialog callback; it is what bounds the
    // nesting.
    int depth = 0;

    // Index from 0 to n - 1. n must not be 0: n - 1 would wrap to the largest size_t and the
    // result would index far outside the list, so callers test for an empty list first.
    std::size_t Pick(std::size_t n) { return std::uniform_int_distribution<std::size_t>(0, n - 1)(rng); }

    // Joins 0 to 11 pieces, about one in ten of them a random byte and the rest words from kWords.
    // The result may be empty, and may hold line breaks, so one call can produce several protocol
    // lines.
    std::string Garbage()
    {
        std::string text;
        const std::size_t words = Pick(12);
        for (std::size_t i = 0; i < words; ++i) {
            if (Pick(10) == 0)
                text += static_cast<char>(Pick(256));
            else
                text += kWords[Pick(std::size(kWords))];
        }
        return text;
    }

    std::string Line()
    {
        // Mostly well-formed lines built from likely parts, some garbage.
        static const char* const prefixes[] = {":bob!u@h ", ":me!u@h ", ":ann!u@h ", ":op!u@h ", ":irc.test ", ":", ""};
        static const char* const commands[] = {"PRIVMSG", "NOTICE", "JOIN", "PART", "NICK", "KICK", "MODE", "QUIT",
                                               "PING",    "ERROR",  "001",  "317",  "321",  "322",  "332",  "333",
                                               "353",     "401",    "432",  "433",  "461",  "372"};
        // The empty entry still gets its leading space in the loop below, which yields doubled or
        // trailing spaces between params.
        static const char* const params[] = {"#a", "#b", "#c", "me", "ann", "bob", "op", "+o", "-o", "+v", "-v",
                                             "+ov", "=", "NICK", "3", "1700000000", ""};
        static const char* const trailings[] = {"#a", "#b", "@op +bob ann me", "hi", "\x01" "ACTION waves\x01", "me",
                                                "bob", "ann"};
        if (Pick(6) == 0)
            return Garbage() + "\r\n";
        // The own nick changes along the way; lines from it stay frequent.
        const std::string own = ":" + session.CurrentNick() + "!u@h ";
        // The two extra values stand for the own nick: with 7 prefixes Pick(9) gives 0 to 8, and 7
        // and 8 select own. That keeps two lines in nine coming from the current nick even after
        // it is no longer "me".
        const std::size_t which = Pick(std::size(prefixes) + 2);
        std::string line = (which < std::size(prefixes) ? std::string(prefixes[which]) : own) +
                           commands[Pick(std::size(commands))];
        const std::size_t count = Pick(4);
        for (std::size_t i = 0; i < count; ++i)
            line += std::string(" ") + params[Pick(std::size(params))];
        // A fixed trailing, a garbage one or none, equally likely. A line break inside the garbage
        // ends this line early and makes the rest a line of its own.
        switch (Pick(3)) {
        case 0: line += std::string(" :") + trailings[Pick(std::size(trailings))]; break;
        case 1: line += " :" + Garbage(); break;
        default: break;
        }
        return line + "\r\n";
    }

    // Sends 1 to 4 lines in reads of 1 to 64 bytes, so a read can end inside a word or between CR
    // and LF. A dialog opened during Feed can lead back here; bytes is local, so the nested input
    // lands between two reads of the outer call.
    void FeedSome()
    {
        std::string bytes;
        const std::size_t lines = 1 + Pick(4);
        for (std::size_t i = 0; i < lines; ++i)
            bytes += Line();
        // Cut into reads of random size, as a socket would.
        while (!bytes.empty()) {
            const std::size_t n = 1 + Pick(std::min<std::size_t>(bytes.size(), 64));
            // The view points into bytes, so the erase has to wait until Feed has returned.
            Feed(std::string_view(bytes).substr(0, n));
            bytes.erase(0, n);
        }
    }

    void UserAction()
    {
        switch (Pick(8)) {
        case 0:
            session.DisconnectChat();
            break;
        case 1:
            // An earlier dialog callback may have left the link off, so it is switched on before
            // the session is told.
            view.connected = true;
            session.ConnectChat();
            session.ChatConnected();
            break;
        case 2:
            if (!session.JoinedChannels().empty()) {
                const ChannelEntry& e = session.JoinedChannels()[Pick(session.JoinedChannels().size())];
                // Page and name are copied because e refers into the session's own list, and
                // reporting the page closed removes that entry.
                const PageHandle page = e.page;
                const std::string name = e.name;
                view.UserClosesPage(page);
                session.ChannelPageClosed(page, name, false);
            }
            break;
        case 3:
            if (!session.PrivateWindows().empty()) {
                const PrivateWindowHandle w = session.PrivateWindows()[Pick(session.PrivateWindows().size())].window;
                // The window goes in the view first and the session hears of it afterwards, the
                // same order as for pages above.
                view.UserClosesPrivate(w);
                session.PrivateWindowClosed(w);
            }
            break;
        case 4:
            if (!session.JoinedChannels().empty()) {
                const ChannelEntry& e = session.JoinedChannels()[Pick(session.JoinedChannels().size())];
                if (!e.users.empty())
                    session.PrivateChatRequested(e.page, e.users[Pick(e.users.size())].item);
            }
            break;
        case 5:
            if (!session.JoinedChannels().empty()) {
                const ChannelEntry& e = session.JoinedChannels()[Pick(session.JoinedChannels().size())];
                session.ChannelInputEntered(e.page, e.name, false, Garbage());
            }
            break;
        case 6:
            session.StatusInputEntered(Garbage());
            break;
        default:
            session.ChannelListCommand();
            break;
        }
    }

    // Compares what the session believes with what the view holds. A failing ASSERT leaves just
    // this function, so the caller has to look for the failure itself.
    void CheckConsistent()
    {
        for (const ChannelEntry& e : session.JoinedChannels()) {
            ASSERT_TRUE(view.PageAlive(e.page)) << e.name;
            std::vector<std::string> lines;
            for (const ChannelUser& u : e.users)
                lines.push_back(u.prefix + u.nick);
            // Whole vectors are compared, so a missing, extra, doubled or misplaced user line
            // fails as well as a wrong prefix.
            ASSERT_EQ(view.UserTexts(e.page), lines) << e.name;
        }
        for (const PrivateWindow& w : session.PrivateWindows())
            ASSERT_TRUE(view.PrivateAlive(w.window)) << w.nick;
        ASSERT_LE(session.Buffer().Partial().size(), ChatBuffer::kMaxLineLength + 1);
        ASSERT_THAT(view.violations, testing::IsEmpty());
    }
};

TEST_F(Fuzz, RandomLinesAndActionsKeepEverythingConsistent)
{
    // The seeds share one session: each starts in the state the previous one left, with the dialog
    // callback still installed while Register runs. Running seed 5 alone is therefore not the same
    // run as seed 5 after 1 to 4.
    for (unsigned seed = 1; seed <= 8; ++seed) {
        SCOPED_TRACE("seed " + std::to_string(seed));
        rng.seed(seed);
        Register();
        // Dialogs answer at random and sometimes bring more input, as a
        // nested event loop would; the nesting is bounded.
        view.duringModal = [&](const std::string&) {
            // Up to three nested feeds can be active; a dialog opened inside the third brings no
            // further input.
            if (depth < 3 && Pick(2) == 0) {
                ++depth;
                FeedSome();
                --depth;
            }
            // The link may change while a dialog is open, so code that continues after the answer
            // meets a state other than the one it started in.
            if (Pick(3) == 0)
                view.connected = !view.connected;
        };
        for (int round = 0; round < 3000; ++round) {
            static const std::optional<std::string> answers[] = {std::nullopt, std::string(), std::string("newnick")};
            // One answer is set up afresh per round: nothing, an empty string or a nickname.
            view.answers.assign(1, answers[Pick(3)]);
            if (Pick(10) == 0)
                UserAction();
            else
                FeedSome();
            CheckConsistent();
            if (testing::Test::HasFatalFailure())
                return;
            // The recorded calls are not examined here; clearing them keeps the log from growing
            // over 3000 rounds.
            view.calls.clear();
        }
    }
}

}  // namespace

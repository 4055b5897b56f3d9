#include <gtest/gtest.h>

#include "ChatFixture.h"

using namespace guitest;

namespace {

// The lines a peer received from one sender, without the sender's prefix.
std::vector<std::string> LinesFrom(IrcPeer& peer, const std::string& nick)
{
    std::vector<std::string> out;
    for (const std::string& line : peer.Lines())
        if (line.rfind(":" + nick + "!", 0) == 0)
            out.push_back(line.substr(line.find(' ') + 1));
    return out;
}

}  // namespace

// What Enter in the status window and in a channel page sends, as the
// other user receives it, and what the windows show.
TEST_P(ChatTest, EnterSendsWhatTheInputLineRulesSayAndNothingElse)
{
    StartRegistered("ann");
    IrcPeer bob;
    ASSERT_TRUE(bob.Connect(server->Address(), server->Port(), "bob"));
    bob.Send("JOIN #enter");
    ASSERT_TRUE(bob.WaitForLine(" JOIN :#enter"));
    TypeLine(Status()->CommandEdit(), "/JOIN #enter");
    ASSERT_TRUE(WaitFor([&] { return Page("#enter") && UserLines(Page("#enter")).size() == 2; }));
    ASSERT_TRUE(bob.WaitForLine("ann!"));
    // The names reply ends with its own status line; from here on every
    // status line comes from this test's typing.
    ASSERT_TRUE(WaitFor([&] { return ShownText(Status()->ChatBox()).find("#enter End of ") != std::string::npos; }));
    ChannelPage* page = Page("#enter");
    wxTextCtrl* status = Status()->CommandEdit();
    wxTextCtrl* input = page->CommandEdit();
    const size_t statusFrom = Status()->ChatBox()->Store().LineCount();
    const size_t pageFrom = page->ChatBox()->Store().LineCount();

    // The status window refuses chat text and actions; raw lines go out.
    TypeLine(status, "hello there");
    EXPECT_TRUE(status->GetValue().empty());
    TypeLine(status, "/me waves at nobody");
    TypeLine(status, "/PRIVMSG bob :from the status window");
    ASSERT_TRUE(bob.WaitForLine("from the status window"));

    // In a channel: Enter on nothing does nothing; actions in any case of
    // "/me"; a raw line is sent and not shown; plain text is sent and shown.
    const struct {
        const char* typed;
        const char* shown;  // the page's new line, or nullptr for none
    } typed[] = {
        {"", nullptr},
        {"/me waves", "ann waves"},
        {"/ME Grins", "ann Grins"},
        {"/PRIVMSG bob :raw from the page", nullptr},
        {"plain words", "<ann> plain words"},
    };
    std::vector<std::string> pageLines;
    for (const auto& t : typed) {
        TypeLine(input, t.typed);
        EXPECT_TRUE(input->GetValue().empty()) << t.typed;
        if (t.shown)
            pageLines.push_back(t.shown);
        EXPECT_EQ(LinesSince(page->ChatBox(), pageFrom), pageLines) << t.typed;
    }
    ASSERT_TRUE(bob.WaitForLine("PRIVMSG #enter :plain words"));
    EXPECT_EQ(LinesFrom(bob, "ann"), (std::vector<std::string>{
                                         "JOIN :#enter",
                                         "PRIVMSG bob :from the status window",
                                         "PRIVMSG #enter :\x01" "ACTION waves\x01",
                                         "PRIVMSG #enter :\x01" "ACTION Grins\x01",
                                         "PRIVMSG bob :raw from the page",
                                         "PRIVMSG #enter :plain words",
                                     }));

    // An unknown raw command comes back as the server's complaint; by then
    // the server has answered everything typed before it, and nothing else
    // that was typed drew a complaint (nothing was sent raw by mistake).
    TypeLine(status, "/FOOBAR");
    ASSERT_TRUE(WaitFor([&] { return ShowsLine(Status()->ChatBox(), "FOOBAR Unknown command "); }))
        << ShownText(Status()->ChatBox());
    EXPECT_EQ(LinesSince(Status()->ChatBox(), statusFrom), (std::vector<std::string>{
                                                              "You can't send messages here.",
                                                              "You can't send messages here.",
                                                              "FOOBAR Unknown command ",
                                                          }));
}

#include <gtest/gtest.h>

#include <wx/modalhook.h>
#include <wx/textdlg.h>

#include "ChatFixture.h"
#include "base/WxTextBytes.h"

using namespace guitest;

// One channel's life as the page shows it: the topic on joining, another
// user coming and going, voice and operator status given and taken, and
// the user's own leaving.
TEST_P(ChatTest, ChannelPageShowsTopicJoinsModesAndParts)
{
    StartRegistered("ann");
    IrcPeer bob, carol;
    ASSERT_TRUE(bob.Connect(server->Address(), server->Port(), "bob"));
    ASSERT_TRUE(carol.Connect(server->Address(), server->Port(), "carol"));
    bob.Send("JOIN #topic");
    ASSERT_TRUE(bob.WaitForLine(" JOIN "));
    // The servers differ in the user part of a prefix ("~bob" or "bob").
    const std::string bobMask = PrefixOf(bob.LastMatched());
    ASSERT_EQ(bobMask.rfind("bob!", 0), 0u) << bob.LastMatched();
    bob.Send("TOPIC #topic :hello \x02world\x02 \x03" "4red");
    ASSERT_TRUE(bob.WaitForLine(" TOPIC #topic "));
    // What the server will say about the topic's author and time.
    bob.Send("TOPIC #topic");
    ASSERT_TRUE(bob.WaitForLine(" 333 "));
    const ReplyParts setBy = SplitReply(bob.LastMatched());
    const std::string setter = setBy.words.at(4);
    const std::string when = setBy.words.size() > 5 ? setBy.words[5] : setBy.trailing;

    TypeLine(Status()->CommandEdit(), "/JOIN #topic");
    ASSERT_TRUE(WaitFor([&] { return Page("#topic") && UserLines(Page("#topic")).size() == 2; }));
    ChannelPage* page = Page("#topic");
    EXPECT_EQ(UserLines(page), (std::vector<std::string>{"ann", "@bob"}));
    const auto countShown = [&] { return WxToBytes(page->UserCount()->GetLabel()); };
    EXPECT_TRUE(WaitFor([&] { return countShown() == "2 users, 1 op"; })) << countShown();
    const std::string setLine = "Set by " + setter + " on " + LocalTimeText(when, "%d-%m-%Y %H:%M:%S.");
    ASSERT_TRUE(WaitFor([&] { return ShowsLine(page->ChatBox(), setLine); })) << ShownText(page->ChatBox());
    // Every reply also has its plain line in the status window.
    EXPECT_TRUE(ShowsLine(Status()->ChatBox(), "#topic hello world red ")) << ShownText(Status()->ChatBox());

    carol.Send("JOIN #topic");
    EXPECT_TRUE(WaitFor([&] { return UserLines(page).size() == 3; }));
    EXPECT_EQ(UserLines(page), (std::vector<std::string>{"ann", "@bob", "carol"}));
    EXPECT_TRUE(WaitFor([&] { return countShown() == "3 users, 1 op"; })) << countShown();

    // A user keeps every status: taking operator status away shows the
    // voice the user still has.
    const struct {
        const char* mode;
        std::vector<std::string> users;
    } changes[] = {
        {"+v ann", {"+ann", "@bob", "carol"}},
        {"+o ann", {"@ann", "@bob", "carol"}},
        {"-o ann", {"+ann", "@bob", "carol"}},
        {"+o carol", {"+ann", "@bob", "@carol"}},
    };
    for (const auto& c : changes) {
        bob.Send(std::string("MODE #topic ") + c.mode);
        EXPECT_TRUE(WaitFor([&] { return UserLines(page) == c.users; })) << c.mode;
    }
    EXPECT_TRUE(WaitFor([&] { return countShown() == "3 users, 2 ops"; })) << countShown();

    carol.Send("PART #topic :see you");
    EXPECT_TRUE(WaitFor([&] { return UserLines(page).size() == 2; }));
    EXPECT_EQ(UserLines(page), (std::vector<std::string>{"+ann", "@bob"}));
    EXPECT_TRUE(WaitFor([&] { return countShown() == "2 users, 1 op"; })) << countShown();

    // The whole page, in order; the part reason is not shown.
    EXPECT_EQ(ShownLines(page->ChatBox()), (std::vector<std::string>{
                                              "",
                                              "You are now talking in #topic.",
                                              "Topic is 'hello world red'.",
                                              setLine,
                                              "carol joined the channel.",
                                              bobMask + " sets mode +v ann",
                                              bobMask + " sets mode +o ann",
                                              bobMask + " sets mode -o ann",
                                              bobMask + " sets mode +o carol",
                                              "carol left the channel.",
                                          }));

    // The own PART closes the page; another one finds no page and changes
    // nothing (the server only answers that the user is not on the channel).
    const size_t pagesBefore = frame->ChatNotebook()->GetPageCount();
    TypeLine(Status()->CommandEdit(), "/PART #topic");
    ASSERT_TRUE(WaitFor([&] { return Page("#topic") == nullptr; }));
    EXPECT_TRUE(bob.WaitForLine(" PART "));
    EXPECT_EQ(frame->ChatNotebook()->GetPageCount(), pagesBefore - 1);
    EXPECT_TRUE(Chat().JoinedChannels().empty());
    const size_t statusLines = Status()->ChatBox()->Store().LineCount();
    TypeLine(Status()->CommandEdit(), "/PART #topic");
    EXPECT_TRUE(WaitFor([&] { return Status()->ChatBox()->Store().LineCount() > statusLines; }));
    const std::vector<std::string> notOn = LinesSince(Status()->ChatBox(), statusLines);
    ASSERT_EQ(notOn.size(), 1u);
    EXPECT_EQ(notOn[0].rfind("#topic You", 0), 0u) << notOn[0];  // "You are not" / "You're not"
    EXPECT_EQ(frame->ChatNotebook()->GetPageCount(), pagesBefore - 1);
    EXPECT_TRUE(Chat().JoinedChannels().empty());
}

// A notice from a user goes to the page in front only (the status window
// when there is no page); one from the server goes to both.
TEST_P(ChatTest, NoticesGoWhereTheUserIsLooking)
{
    StartRegistered("ann");
    for (ChannelPage* note = frame->WxView()->NotificationPage(); note;
         note = frame->WxView()->NotificationPage())
        CloseTab(note);
    ASSERT_EQ(frame->ChatNotebook()->GetPageCount(), 0u);

    IrcPeer bob, carol;
    ASSERT_TRUE(bob.Connect(server->Address(), server->Port(), "bob"));
    ASSERT_TRUE(carol.Connect(server->Address(), server->Port(), "carol"));
    bob.Send("NOTICE ann :nobody is looking");
    EXPECT_TRUE(WaitFor([&] { return ShowsLine(Status()->ChatBox(), "Notice from bob: nobody is looking"); }));
    EXPECT_EQ(frame->ChatNotebook()->GetPageCount(), 0u);

    bob.Send("JOIN #a");
    bob.Send("JOIN #b");
    ASSERT_TRUE(bob.WaitForLine(" JOIN :#b"));
    TypeLine(Status()->CommandEdit(), "/JOIN #a");
    ASSERT_TRUE(WaitFor([&] { return Page("#a") != nullptr; }));
    TypeLine(Status()->CommandEdit(), "/JOIN #b");
    ASSERT_TRUE(WaitFor([&] { return Page("#b") && UserLines(Page("#b")).size() == 2; }));
    ChannelPage* a = Page("#a");
    ChannelPage* b = Page("#b");
    ASSERT_EQ(frame->WxView()->CurrentPage(), b);

    // Wherever the notice was addressed (here: to #a), the page in front shows it.
    const struct {
        ChannelPage* front;
        ChannelPage* other;
        const char* line;
        const char* shown;
    } notices[] = {
        {b, a, "NOTICE ann :to you", "Notice from bob: to you"},
        {b, a, "NOTICE #a :to the channel", "Notice from bob: to the channel"},
        {a, b, "NOTICE ann :now on a", "Notice from bob: now on a"},
    };
    for (const auto& n : notices) {
        frame->ChatNotebook()->SetSelection(static_cast<size_t>(frame->ChatNotebook()->GetPageIndex(n.front)));
        bob.Send(n.line);
        EXPECT_TRUE(WaitFor([&] { return ShowsLine(n.front->ChatBox(), n.shown); })) << n.line;
        EXPECT_FALSE(ShowsLine(n.other->ChatBox(), n.shown)) << n.line;
        EXPECT_FALSE(ShowsLine(Status()->ChatBox(), n.shown)) << n.line;
    }

    // A server notice: ngIRCd answers HELP with one per command; InspIRCd
    // tells a channel's operators about an invitation.
    std::string serverNotice;
    if (server->Kind() == "ngircd") {
        TypeLine(Status()->CommandEdit(), "/HELP");
        serverNotice = "WHOIS";
    } else {
        bob.Send("MODE #a +o ann");
        ASSERT_TRUE(WaitFor([&] { return UserLines(a) == std::vector<std::string>{"@ann", "@bob"}; }));
        bob.Send("INVITE carol #a");
        serverNotice = "*** bob invited carol into the channel";
    }
    EXPECT_TRUE(WaitFor([&] { return ShowsLine(a->ChatBox(), serverNotice); })) << ShownText(a->ChatBox());
    EXPECT_TRUE(ShowsLine(Status()->ChatBox(), serverNotice));
    EXPECT_FALSE(ShowsLine(b->ChatBox(), serverNotice));
}

// Joined in another case than the channel was made with: the page fills,
// and its caption and name become the server's spelling.
TEST_P(ChatTest, AChannelJoinedInAnotherCaseTakesTheServersSpelling)
{
    StartRegistered("ann");
    IrcPeer bob;
    ASSERT_TRUE(bob.Connect(server->Address(), server->Port(), "bob"));
    bob.Send("JOIN #Cased");
    ASSERT_TRUE(bob.WaitForLine(" JOIN "));

    TypeLine(Status()->CommandEdit(), "/join #CASED");
    ASSERT_TRUE(WaitFor([&] { return Page("#Cased") && UserLines(Page("#Cased")).size() == 2; }));
    ChannelPage* page = Page("#Cased");
    EXPECT_EQ(page->ChannelName(), "#Cased");
    const int index = frame->ChatNotebook()->GetPageIndex(page);
    ASSERT_NE(index, wxNOT_FOUND);
    EXPECT_EQ(frame->ChatNotebook()->GetPageText(static_cast<size_t>(index)), "#Cased");

    bob.Send("PRIVMSG #Cased :hello");
    EXPECT_TRUE(WaitFor([&] { return ShowsLine(page->ChatBox(), "<bob> hello"); }));
    TypeLine(page->CommandEdit(), "hi bob");
    EXPECT_TRUE(bob.WaitForLine(" PRIVMSG #Cased :hi bob"));
    bob.Send("MODE #Cased +v ann");
    EXPECT_TRUE(WaitFor([&] { return UserLines(page) == std::vector<std::string>{"+ann", "@bob"}; }))
        << testing::PrintToString(UserLines(page));
}

namespace {
// Answers the channel prompt with a name without showing it.
struct ChannelPromptAnswer : wxModalDialogHook {
    explicit ChannelPromptAnswer(wxString name) : name(std::move(name)) { Register(); }
    ~ChannelPromptAnswer() override { Unregister(); }
    int Enter(wxDialog* dialog) override
    {
        auto* prompt = dynamic_cast<wxTextEntryDialog*>(dialog);
        if (!prompt)
            return wxID_NONE;
        prompt->SetValue(name);
        return wxID_OK;
    }
    void Exit(wxDialog*) override {}
    wxString name;
};
}  // namespace

TEST_P(ChatTest, AChannelJoinedFromTheMenuTakesTheKeyboardFocus)
{
    StartRegistered("ann");
    frame->Raise();
    ASSERT_TRUE(WaitFor([&] { return frame->IsActive(); }, 10000));
    ChannelPromptAnswer answer("#focus");
    wxCommandEvent join(wxEVT_MENU, 1069);  // Chat > Join Channel
    frame->ProcessWindowEvent(join);
    ASSERT_TRUE(WaitFor([&] { return Page("#focus") != nullptr; }, 10000));
    EXPECT_TRUE(WaitFor([&] { return wxWindow::FindFocus() == Page("#focus")->CommandEdit(); }))
        << "what the user types next is not for the channel";
}

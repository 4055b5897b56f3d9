// Desktop notifications, shown through a notification service on a private
// session bus (notification_server.py, which records what it is sent and
// clicks on request), for messages a real chat server delivers.
#include <gtest/gtest.h>

#include <wx/frame.h>

#include <cstdlib>
#include <sstream>

#include "ChatFixture.h"
#include "chatui/ChatAttention.h"

using namespace guitest;

namespace {

struct Recorded {
    std::string id, app, summary, body, actions;
};

// What the notification service has been sent so far (by every test of
// the run).
std::vector<Recorded> AllRecordedNotices()
{
    std::vector<Recorded> out;
    const char* path = std::getenv("QUENLO_TEST_NOTIFY_LOG");
    if (!path)
        return out;
    std::ifstream in(path);
    std::string line;
    while (std::getline(in, line)) {
        std::istringstream fields(line);
        Recorded r;
        std::getline(fields, r.id, '\t');
        std::getline(fields, r.app, '\t');
        std::getline(fields, r.summary, '\t');
        std::getline(fields, r.body, '\t');
        std::getline(fields, r.actions, '\t');
        out.push_back(r);
    }
    return out;
}

// The user clicks the notification with this id.
void Click(const std::string& id)
{
    const std::string cmd =
        "gdbus call --session --dest org.freedesktop.Notifications --object-path /org/freedesktop/Notifications "
        "--method org.quenlo.TestNotifications.Click " + id + " >/dev/null";
    ASSERT_EQ(std::system(cmd.c_str()), 0);
}

class NotifyTest : public ChatTest {
protected:
    void SetUp() override
    {
        ASSERT_NE(std::getenv("QUENLO_TEST_NOTIFY_LOG"), nullptr) << "run under notification_server.py";
        ChatTest::SetUp();
        before = AllRecordedNotices().size();
    }
    void TearDown() override
    {
        if (other)
            other->Destroy();
        ChatTest::TearDown();
    }

    // Another program's window takes the focus from the main window.
    void LookAway()
    {
        if (!other)
            other = new wxFrame(nullptr, wxID_ANY, "elsewhere", wxPoint(50, 50), wxSize(200, 100));
        other->Show();
        ASSERT_TRUE(WaitFor([&] {
            other->Raise();
            PumpFor(20);
            return other->IsActive() && !frame->IsActive();
        }, 10000));
    }
    void LookAtMainWindow()
    {
        ASSERT_TRUE(WaitFor([&] {
            frame->Raise();
            PumpFor(20);
            return frame->IsActive();
        }, 10000));
    }

    // What this test has made the program send.
    std::vector<Recorded> RecordedNotices() const
    {
        std::vector<Recorded> all = AllRecordedNotices();
        all.erase(all.begin(), all.begin() + static_cast<std::ptrdiff_t>(std::min(before, all.size())));
        return all;
    }
    std::vector<std::string> Summaries() const
    {
        std::vector<std::string> out;
        for (const Recorded& r : RecordedNotices())
            out.push_back(r.summary + ": " + r.body);
        return out;
    }

    wxFrame* other = nullptr;
    size_t before = 0;
};

TEST_P(NotifyTest, PrivateMessageNotifiesOnceAndAClickShowsItsWindow)
{
    StartRegistered("quen");
    // However slow this run, Ann's second message falls in her quiet time.
    frame->WxView()->Attention()->SetNoticeGap(std::chrono::hours(1));
    LookAway();
    IrcPeer ann;
    ASSERT_TRUE(ann.Connect(server->Address(), server->Port(), "Ann"));
    ann.Send("PRIVMSG quen :hello <there> & \x02you\x02");
    ASSERT_TRUE(WaitFor([&] { return RecordedNotices().size() == 1; }));
    Recorded first = RecordedNotices()[0];
    EXPECT_EQ(first.summary, "Ann");
    EXPECT_EQ(first.body, "hello &lt;there&gt; &amp; you");
    EXPECT_EQ(first.actions, "default") << "a click is heard";
    PrivmsgDlg* window = PrivateWindowOf("Ann");
    ASSERT_NE(window, nullptr);
    EXPECT_TRUE(WaitFor([&] { return window->IsIconized(); }));
    EXPECT_EQ(frame->WxView()->Attention()->UnreadCount(), 1u);
    EXPECT_EQ(frame->WxView()->Attention()->TrayTooltip(), "1 unread private conversation");

    // A second message at once: no second notification for Ann, while a
    // first one from Bob (which comes after it) has its own.
    ann.Send("PRIVMSG quen :are you there?");
    ASSERT_TRUE(WaitFor([&] { return ShowsLine(window->ChatBox(), "<Ann> are you there?"); }));
    IrcPeer bob;
    ASSERT_TRUE(bob.Connect(server->Address(), server->Port(), "bob"));
    bob.Send("PRIVMSG quen :\x01" "ACTION waves\x01");
    ASSERT_TRUE(WaitFor([&] { return RecordedNotices().size() == 2; }));
    EXPECT_EQ(Summaries(), (std::vector<std::string>{"Ann: hello &lt;there&gt; &amp; you", "bob: bob waves"}));
    EXPECT_EQ(frame->WxView()->Attention()->TrayTooltip(), "2 unread private conversations");

    Click(first.id);
    EXPECT_TRUE(WaitFor([&] { return !window->IsIconized() && window->IsShown(); }, 10000));
    EXPECT_TRUE(WaitFor([&] { return frame->WxView()->Attention()->UnreadCount() == 1; }, 10000))
        << "Ann's window, shown in front, is read";
}

TEST_P(NotifyTest, ChannelLinesNamingTheUserNotifyWhileTheMainWindowIsNotActive)
{
    StartRegistered("quen");
    IrcPeer ann;
    ASSERT_TRUE(ann.Connect(server->Address(), server->Port(), "Ann"));
    ann.Send("JOIN #room");
    ASSERT_TRUE(ann.WaitForLine(" 366 "));
    TypeLine(Status()->CommandEdit(), "/JOIN #room");
    ASSERT_TRUE(WaitFor([&] { return Page("#room") && UserLines(Page("#room")).size() == 2; }));
    TypeLine(Status()->CommandEdit(), "/JOIN #other");
    ASSERT_TRUE(WaitFor([&] { return Page("#other") != nullptr; }));

    frame->WxView()->Attention()->SetNoticeGap(std::chrono::hours(1));
    LookAway();
    ann.Send("PRIVMSG #room :hello everyone");
    ann.Send("PRIVMSG #room :quenlo is not a name");
    ann.Send("PRIVMSG #room :QUEN: your turn");
    ASSERT_TRUE(WaitFor([&] { return RecordedNotices().size() == 1; }));
    EXPECT_EQ(Summaries(), (std::vector<std::string>{"Ann in #room: QUEN: your turn"}));

    // Looking at the main window: a line naming the user is only shown.
    LookAtMainWindow();
    ann.Send("PRIVMSG #room :quen, still here?");
    ASSERT_TRUE(WaitFor([&] { return PageShows(Page("#room"), "<Ann> quen, still here?"); }));
    IrcPeer bob;
    ASSERT_TRUE(bob.Connect(server->Address(), server->Port(), "bob"));
    LookAway();
    bob.Send("PRIVMSG quen :psst");
    ASSERT_TRUE(WaitFor([&] { return RecordedNotices().size() == 2; }));
    EXPECT_EQ(Summaries(), (std::vector<std::string>{"Ann in #room: QUEN: your turn", "bob: psst"}));

    // The click brings the main window back with the channel's page in front.
    ASSERT_EQ(frame->ChatNotebook()->GetCurrentPage(), Page("#other"));
    frame->Hide();
    Click(RecordedNotices()[0].id);
    EXPECT_TRUE(WaitFor([&] { return frame->IsShown() && frame->ChatNotebook()->GetCurrentPage() == Page("#room"); }));
}

INSTANTIATE_TEST_SUITE_P(NotifyServers, NotifyTest, ::testing::Values("ngircd"),
                         [](const auto& info) { return std::string(info.param); });

}  // namespace

// Desktop notifications, shown through a notification service on a private
// session bus (notification_server.py, which records what it is sent and
// clicks on request), for messages a real chat server delivers.
#include <gtest/gtest.h>
#include <gtk/gtk.h>

#include <wx/frame.h>

#include <cstdlib>
#include <filesystem>
#include <optional>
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

// The token with which the window last asked the desktop to come to the
// front, as the X server holds it.
std::string StartupIdOf(wxTopLevelWindow* window)
{
    GdkWindow* gdkWindow = window->GetHandle() ? gtk_widget_get_window(window->GetHandle()) : nullptr;
    if (!gdkWindow)
        return {};
    GdkAtom type = GDK_NONE;
    gint format = 0, length = 0;
    guchar* data = nullptr;
    std::string id;
    if (gdk_property_get(gdkWindow, gdk_atom_intern_static_string("_NET_STARTUP_ID"),
                         gdk_atom_intern_static_string("UTF8_STRING"), 0, 1024, FALSE, &type, &format, &length, &data) &&
        data)
        id.assign(reinterpret_cast<const char*>(data), static_cast<size_t>(length));
    g_free(data);
    return id;
}

// The user clicks the notification with this id.
void Click(const std::string& id)
{
    const std::string cmd =
        "gdbus call --session --dest org.freedesktop.Notifications --object-path /org/freedesktop/Notifications "
        "--method org.quenlo.TestNotifications.Click " + id + " >/dev/null";
    ASSERT_EQ(std::system(cmd.c_str()), 0);
}

// The main window can be made to lose the focus, as when the user looks at
// another program.
class AttentionTest : public ChatTest {
protected:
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

    // Status window lines that begin with `start`.
    size_t StatusLinesStartingWith(const std::string& start)
    {
        size_t n = 0;
        for (const std::string& line : ShownLines(Status()->ChatBox()))
            n += line.rfind(start, 0) == 0;
        return n;
    }
    // A private message from a new peer has reached its window.
    void PrivateMessage(IrcPeer& peer, const std::string& nick, const std::string& text)
    {
        ASSERT_TRUE(peer.Connect(server->Address(), server->Port(), nick));
        peer.Send("PRIVMSG quen :" + text);
        ASSERT_TRUE(WaitFor([&] {
            PrivmsgDlg* window = PrivateWindowOf(nick);
            return window && ShowsLine(window->ChatBox(), "<" + nick + "> " + text);
        }));
    }

    wxFrame* other = nullptr;
};

class NotifyTest : public AttentionTest {
protected:
    void SetUp() override
    {
        ASSERT_NE(std::getenv("QUENLO_TEST_NOTIFY_LOG"), nullptr) << "run under notification_server.py";
        AttentionTest::SetUp();
        before = AllRecordedNotices().size();
    }
    void TearDown() override
    {
        Service("Stall", "false");
        AttentionTest::TearDown();
    }

    // A call to the test service's own methods; its printed answer.
    static std::string Service(const std::string& method, const std::string& args = "")
    {
        const std::string cmd =
            "gdbus call --session --dest org.freedesktop.Notifications --object-path "
            "/org/freedesktop/Notifications --method org.quenlo.TestNotifications." + method + " " + args;
        std::string out;
        if (FILE* p = popen(cmd.c_str(), "r")) {
            char buf[256];
            while (size_t n = fread(buf, 1, sizeof buf, p))
                out.append(buf, n);
            pclose(p);
        }
        return out;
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
    EXPECT_TRUE(WaitFor([&] { return StartupIdOf(window) == "quenlo-test-token-" + first.id; }))
        << "the window came forward without the notification's token: " << StartupIdOf(window);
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

// The title is plain text like the body: a channel name with "&" or "<" is
// not taken for markup.
TEST_P(NotifyTest, TheTitleIsEscapedLikeTheBody)
{
    StartRegistered("quen");
    IrcPeer ann;
    ASSERT_TRUE(ann.Connect(server->Address(), server->Port(), "Ann"));
    ann.Send("JOIN #r&d<b>");
    ASSERT_TRUE(ann.WaitForLine(" 366 "));
    TypeLine(Status()->CommandEdit(), "/JOIN #r&d<b>");
    ASSERT_TRUE(WaitFor([&] { return Page("#r&d<b>") && UserLines(Page("#r&d<b>")).size() == 2; }));
    LookAway();
    ann.Send("PRIVMSG #r&d<b> :quen: look");
    ASSERT_TRUE(WaitFor([&] { return RecordedNotices().size() == 1; }));
    EXPECT_EQ(Summaries(), (std::vector<std::string>{"Ann in #r&amp;d&lt;b&gt;: quen: look"}));
}

// A service that takes the calls and never answers: the chat goes on while
// they wait, their failure is said once, and the service is left alone for
// a while after.
TEST_P(NotifyTest, AServiceThatDoesNotAnswerHoldsNothingUpAndIsSaidOnce)
{
    StartRegistered("quen");
    frame->WxView()->Attention()->SetNoticeGap(std::chrono::hours(1));
    Service("Stall", "true");
    LookAway();
    IrcPeer ann, bob, cat;
    PrivateMessage(ann, "Ann", "one");
    PrivateMessage(bob, "bob", "two");
    ASSERT_TRUE(WaitFor([&] { return RecordedNotices().size() == 2; }));
    EXPECT_EQ(RecordedNotices()[1].id, "-");

    // Both calls still wait for an answer while the chat goes on.
    ann.Send("PRIVMSG quen :three");
    ASSERT_TRUE(WaitFor([&] { return ShowsLine(PrivateWindowOf("Ann")->ChatBox(), "<Ann> three"); }));
    EXPECT_EQ(Service("Waiting"), "(uint32 2,)\n");
    EXPECT_EQ(StatusLinesStartingWith("Desktop notifications cannot be shown"), 0u);

    // Once the calls are given up, it is said, once for both.
    ASSERT_TRUE(WaitFor([&] { return StatusLinesStartingWith("Desktop notifications cannot be shown: ") > 0; },
                        30000));
    PumpFor(500);
    EXPECT_EQ(StatusLinesStartingWith("Desktop notifications cannot be shown"), 1u);

    // Backing off: a service that answers again is not tried for a while.
    Service("Stall", "false");
    PrivateMessage(cat, "cat", "four");
    PumpFor(300);
    EXPECT_EQ(RecordedNotices().size(), 2u);
}

INSTANTIATE_TEST_SUITE_P(NotifyServers, NotifyTest, ::testing::Values("ngircd"),
                         [](const auto& info) { return std::string(info.param); });

// Without a session bus at all (a plain X session, a remote display): the
// failure is said once, nothing waits, and the chat goes on.
class NoSessionBusTest : public AttentionTest {
protected:
    void SetUp() override
    {
        AttentionTest::SetUp();
        noBus_ = std::make_unique<ScopedBus>(std::filesystem::absolute("no-bus-here").string());
    }
    struct ScopedBus {
        explicit ScopedBus(const std::string& socket)
        {
            if (const char* old = std::getenv("DBUS_SESSION_BUS_ADDRESS"))
                old_ = old;
            setenv("DBUS_SESSION_BUS_ADDRESS", ("unix:path=" + socket).c_str(), 1);
        }
        ~ScopedBus()
        {
            if (old_)
                setenv("DBUS_SESSION_BUS_ADDRESS", old_->c_str(), 1);
            else
                unsetenv("DBUS_SESSION_BUS_ADDRESS");
        }
        std::optional<std::string> old_;
    };
    std::unique_ptr<ScopedBus> noBus_;
};

TEST_P(NoSessionBusTest, TheMissingBusIsSaidOnceAndTheChatGoesOn)
{
    StartRegistered("quen");
    frame->WxView()->Attention()->SetNoticeGap(std::chrono::hours(1));
    LookAway();
    IrcPeer ann, bob;
    PrivateMessage(ann, "Ann", "one");
    ASSERT_TRUE(WaitFor([&] { return StatusLinesStartingWith("Desktop notifications cannot be shown: ") > 0; }));
    PrivateMessage(bob, "bob", "two");
    PumpFor(300);
    EXPECT_EQ(StatusLinesStartingWith("Desktop notifications cannot be shown"), 1u);
}

INSTANTIATE_TEST_SUITE_P(NoSessionBus, NoSessionBusTest, ::testing::Values("ngircd"),
                         [](const auto& info) { return std::string(info.param); });

}  // namespace

// The browser session's decisions, on a recording view and recording ports:
// each case is a script of events, each event with the calls it must make.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "browser/BrowserSession.h"
#include "tests/unit/browser/RecordingBrowser.h"
#include "tests/unit/browser/StatusReplyFixtures.h"

namespace {

using browsertest::RecordingBrowser;
using Calls = std::vector<std::string>;

// Two queries at once, then one a millisecond.
QueryPacer::Tuning Pacing()
{
    QueryPacer::Tuning t;
    t.initialRate = 1000;
    // At 1000 a second one query is allowed each millisecond, and minBurst lets two go first
    // although burstTime is zero: of three waiting servers, the third goes out after 1 ms.
    t.burstTime = {};
    t.minBurst = 2;
    return t;
}

// As many at once as are asked for.
QueryPacer::Tuning Unlimited()
{
    QueryPacer::Tuning t;
    t.initialRate = t.maxRate = 1e9;
    return t;
}

struct Env {
    explicit Env(const QueryPacer::Tuning& pacing = Unlimited()) : session(rec, rec, rec, pacing, [this] { return rec.now; }) {}
    // Declared before session, so it is built first and destroyed last; the session works on it
    // through references.
    RecordingBrowser rec;
    BrowserSession session;
};

// One event and its exact outcome. The expected list holds the calls made since the step before,
// in order, so an empty list demands that the event cause none.
struct Step {
    std::string what;
    std::function<void(Env&)> act;
    Calls expect;
};

// Lists a server: a leading 0, then id, address and port with the byte 0xAC between them, and a
// zero byte at the end. Keep the pieces as separate strings: inside one literal, digits after the
// hex escape would be read as part of it. The end is a string of length 1, since appending a
// literal that holds just a zero would add nothing.
std::string L(int id, const std::string& address, const std::string& port = "19711")
{
    return "0" + std::to_string(id) + "\xAC" + address + "\xAC" + port + std::string(1, '\0');
}
// Asks for a listed server to be queried again. An id that is not listed is ignored: after
// TwoRows, C(2) + C(99) sends one query, to 127.0.0.3.
std::string C(int id) { return "1" + std::to_string(id) + std::string(1, '\0'); }
// Removes a server by id, and the rows below it move up. After TwoRows, R(2) deletes row 0, server
// A moves from row 1 to row 0, and R(1) then deletes row 0 as well.
std::string R(int id) { return "2" + std::to_string(id) + std::string(1, '\0'); }

// The outcome depends on rec.connectStart and on the link: Pending leaves it at link on and
// connect, Failed goes straight on to the disconnect and a wait, and a call made during a wait
// ends that wait first, as in kRetry.
Step Connect(Calls expect) { return {"connect", [](Env& e) { e.session.ConnectGlobalServer(); }, std::move(expect)}; }
Step Connected(Calls expect) { return {"connected", [](Env& e) { e.session.GlobalConnected(); }, std::move(expect)}; }
Step Lost(Calls expect) { return {"lost", [](Env& e) { e.session.GlobalLost(); }, std::move(expect)}; }
// While connecting or connected this expects kDisconnected. During a wait there is no link to
// close, so the wait is called off and the link shown as off, with no alert.
Step Disconnect(Calls expect)
{
    return {"disconnect", [](Env& e) { e.session.DisconnectGlobalServer(); }, std::move(expect)};
}
// The bytes need not match message borders: several messages can come in one call, and one message
// can be split over two, in which case the first part causes no call.
Step Global(const std::string& bytes, Calls expect)
{
    // Captured by value because the step runs after this function has returned and its parameters
    // are gone.
    return {"global", [bytes](Env& e) { e.session.GlobalInput(bytes); }, std::move(expect)};
}
// Plays the moment the reconnect wait runs out. Without a pending wait it must do nothing, so a
// timer that fires after Disconnect or a manual Connect starts no second connect.
Step Due(Calls expect) { return {"due", [](Env& e) { e.session.GlobalReconnectDue(); }, std::move(expect)}; }
// The two sizes matter later, when replies are dropped: 425984 granted of the 4194304 asked for
// makes the system the named cause, while 8388608 granted does not.
Step Buffer(size_t asked, size_t granted)
{
    return {"buffer", [=](Env& e) { e.session.QueryBufferGranted(asked, granted); }, {}};
}
// The explanation appears at the first real drop with a capped buffer and is not repeated: counts
// of 0, 5 and 3 give nothing, the status line and nothing.
Step Dropped(uint64_t count, Calls expect)
{
    return {"dropped", [count](Env& e) { e.session.RepliesDropped(count); }, std::move(expect)};
}
Step LookupFailed(bool timedOut, Calls expect)
{
    return {"lookup failed", [timedOut](Env& e) { e.session.GlobalLookupFailed(timedOut); }, std::move(expect)};
}
Step Pump(Calls expect) { return {"pump", [](Env& e) { e.session.PumpQueries(); }, std::move(expect)}; }
Step Wait(int ms, Calls expect)
{
    return {"wait", [ms](Env& e) {
                e.rec.now += std::chrono::milliseconds(ms);
                e.session.PumpQueries();
            },
            std::move(expect)};
}
Step Room(size_t room)
{
    return {"room", [room](Env& e) { e.rec.room = room; }, {}};
}
Step Reply(const std::string& from, const std::string& name, int players, Calls expect, std::string port = "19711")
{
    return {"reply from " + from, [=](Env& e) {
                fixtures::ReplyContent c;
                c.hostName = name;
                c.hostPort = port;
                c.players = fixtures::SomePlayers(players);
                const std::string bytes = fixtures::BuildReply(c);
                e.session.RepliesReceived({{bytes, *ParseDottedQuad(from), e.rec.now}});
            },
            std::move(expect)};
}
Step Select(int32_t row, Calls expect)
{
    return {"select", [row](Env& e) {
                // The view's selection changes before the session hears of it, so IsRowSelected
                // already agrees with the event.
                e.rec.selected = row;
                e.session.ServerSelected(row);
            },
            std::move(expect)};
}
Step Deselect(Calls expect)
{
    return {"deselect", [](Env& e) {
                e.rec.selected = -1;
                e.session.ServerDeselected();
            },
            std::move(expect)};
}
Step Refresh(Calls expect) { return {"refresh", [](Env& e) { e.session.RefreshServers(); }, std::move(expect)}; }

// The order is part of the check: the buttons go off and the rows go before the link is closed,
// and the alert comes last. The details are not cleared, unlike after Refresh.
const Calls kDisconnected = {"join off", "link off", "refresh off", "all rows deleted", "close",
                             "alert Disconnected from global server. +page"};
const Calls kRetry = {"reconnect not waiting", "link on", "connect"};
const Calls kUp = {"refresh on", "alert Connected to global server."};

// The first list is taken by value, so shared lists such as kDisconnected can be extended without
// being changed.
Calls Then(Calls a, const Calls& b)
{
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

// The link ended by itself: closed as above, then a connect after the wait.
Calls Redialled(int seconds)
{
    const std::string wait = std::to_string(seconds);
    return Then(kDisconnected, {"alert Connecting again to the global server in " + wait + " seconds. +page",
                                "reconnect in " + wait + " s"});
}

// Connected, with servers A (127.0.0.2, id 1) and B (127.0.0.3, id 2)
// listed, queried and answered in the order B, A: B is row 0, A row 1.
std::vector<Step> TwoRows()
{
    // Rows follow the order of the replies, not of the list. After the first reply one query is
    // still unanswered, so settled comes with the second.
    return {
        Connect({"link on", "connect"}),
        Connected(kUp),
        Global(L(1, "127.0.0.2") + L(2, "127.0.0.3"), {"wake soon"}),
        Pump({"send 127.0.0.2 127.0.0.3", "wake in 1000 ms"}),
        Reply("127.0.0.3", "B", 0, {"rows 1"}),
        Reply("127.0.0.2", "A", 2, {"rows 2", "settled"}),
    };
}

std::vector<Step> Script(std::vector<Step> head, std::vector<Step> tail)
{
    head.insert(head.end(), tail.begin(), tail.end());
    return head;
}

struct Case {
    const char* name;
    std::vector<Step> steps;
    std::function<void(RecordingBrowser&)> setup = nullptr;
    QueryPacer::Tuning pacing = Unlimited();
};

// In the case of growing waits, three losses give 5, 15 and 30 seconds, even though the link came
// up before the third. A connection alone does not start the waits over; a message from the server
// does, so after L(1, ...) the next loss waits 5 again.
std::vector<Case> Cases()
{
    // An unanswered server is queried at 0, 1000 and 2000 ms and given up at 3000, where settled
    // is reported; a reply after that still adds its row. A reply read at 900 ms but not handed
    // over holds back the retry due at 1000, and once that mark is cleared the query goes out at
    // the next pump.
    return {
        {"the link goes up and is lost; stale notifications do nothing",
         {Connect({"link on", "connect"}), Connected(kUp), Lost(Redialled(5)), Lost({}), Connected({}),
          Global(L(1, "127.0.0.2"), {})}},
        {"a connect that fails at once ends disconnected until the next try",
         {Connect(Then({"link on", "connect"}, Redialled(5))), Due(Then(kRetry, Redialled(15)))},
         [](RecordingBrowser& r) { r.connectStart = GlobalLinkPort::ConnectStart::Failed; }},
        {"a connect that waits for the name lookup says so, then goes up",
         {Connect({"link on", "connect", "alert Looking up global.example\u2026"}), Connected(kUp)},
         [](RecordingBrowser& r) { r.connectStart = GlobalLinkPort::ConnectStart::LookingUp; }},
        {"a lookup without an answer is said and ends as a failed connect; a late outcome does nothing",
         {Connect({"link on", "connect", "alert Looking up global.example\u2026"}),
          LookupFailed(true, Then({"alert No answer looking up global.example within 15 s."}, kDisconnected)),
          LookupFailed(false, {}), Connected({})},
         [](RecordingBrowser& r) { r.connectStart = GlobalLinkPort::ConnectStart::LookingUp; }},
        {"a name that cannot be looked up is said and ends as a failed connect",
         {Connect({"link on", "connect", "alert Looking up global.example\u2026"}),
          LookupFailed(false, Then({"alert Could not look up global.example."}, kDisconnected))},
         [](RecordingBrowser& r) { r.connectStart = GlobalLinkPort::ConnectStart::LookingUp; }},
        {"replies dropped at a socket whose buffer the system capped are said once",
         {Buffer(4 << 20, 425984), Dropped(0, {}),
          Dropped(5, {"status Status replies were dropped: the system keeps the query socket's receive buffer small "
                      "(net.core.rmem_max); those servers are asked again."}),
          Dropped(3, {}), Buffer(4 << 20, 8 << 20), Dropped(1, {})}},
        {"drops with the buffer asked for are not blamed on the system",
         {Buffer(4 << 20, 8 << 20), Dropped(7, {}), Buffer(4 << 20, 425984), Dropped(1, {"status Status replies were "
                                                                                         "dropped: the system keeps the "
                                                                                         "query socket's receive buffer "
                                                                                         "small (net.core.rmem_max); "
                                                                                         "those servers are asked again."})}},
        {"a connect that is up at once is reported at once",
         {Connect(Then({"link on", "connect"}, kUp)), Connected({})},
         [](RecordingBrowser& r) { r.connectStart = GlobalLinkPort::ConnectStart::Connected; }},
        {"the user disconnects while connecting",
         {Connect({"link on", "connect"}), Disconnect(kDisconnected), Connected({})}},
        {"the first reply appends a row, later ones rewrite it",
         Script(TwoRows(), {Global(C(2) + C(99), {"wake soon"}), Pump({"send 127.0.0.3", "wake in 1000 ms"}),
                            Reply("127.0.0.3", "B2", 1, {"row 0 changed", "settled"})})},
        {"a message split across reads waits for its end",
         {Connect({"link on", "connect"}), Connected(kUp), Global(L(1, "127.0.0.2").substr(0, 5), {}),
          Global(L(1, "127.0.0.2").substr(5), {"wake soon"}), Pump({"send 127.0.0.2", "wake in 1000 ms"})}},
        {"the selected server's details follow its replies; others leave them",
         Script(TwoRows(), {Select(1, {"join on", "details A 2 players"}), Global(C(1) + C(2), {"wake soon"}),
                            Pump({"send 127.0.0.2 127.0.0.3", "wake in 1000 ms"}),
                            Reply("127.0.0.2", "A2", 3, {"row 1 changed", "details A2 3 players"}),
                            Reply("127.0.0.3", "B2", 0, {"row 0 changed", "settled"}), Deselect({"join off"})})},
        {"a removed server loses its row; servers without a row and unknown ids delete nothing",
         Script(TwoRows(), {Global(L(3, "127.0.0.4"), {"wake soon"}), Pump({"send 127.0.0.4", "wake in 1000 ms"}),
                            Global(R(3) + R(77), {}), Select(1, {"join on", "details A 2 players"}),
                            Global(R(2), {"rows deleted 0"}), Global(R(1), {"rows deleted 0"})})},
        {"a refresh empties the lists and rebuilds them in reply order",
         Script(TwoRows(), {Refresh({"join off", "all rows deleted", "clear details", "wake soon"}),
                            Pump({"send 127.0.0.2 127.0.0.3", "wake in 1000 ms"}), Reply("127.0.0.2", "A", 0, {"rows 1"}),
                            Reply("127.0.0.3", "B", 0, {"rows 2", "settled"})})},
        {"losing the link empties the rows and keeps the details",
         Script(TwoRows(), {Select(0, {"join on", "details B 0 players"}), Lost(Redialled(5))})},
        {"a lost link comes back after growing waits; a server that speaks starts them over",
         {Connect({"link on", "connect"}), Connected(kUp), Lost(Redialled(5)), Due(kRetry), Lost(Redialled(15)),
          Due(kRetry), Connected(kUp), Lost(Redialled(30)), Due(kRetry), Connected(kUp),
          Global(L(1, "127.0.0.2"), {"wake soon"}), Lost(Redialled(5))}},
        {"the user's disconnect stops the wait, and connect tries at once",
         {Connect({"link on", "connect"}), Connected(kUp), Lost(Redialled(5)),
          Disconnect({"reconnect not waiting", "link off"}), Due({}), Connect({"link on", "connect"}),
          Connected(kUp), Lost(Redialled(5)), Connect(kRetry), Due({}), Disconnect(kDisconnected), Due({})}},
        {"replies that match no server are dropped",
         Script(TwoRows(), {Reply("127.0.0.9", "X", 0, {"settled"}),
                            Reply("127.0.0.2", "A", 0, {"settled"}, "019711")})},
        {"queries go out at the rate; the rest as it allows",
         {Connect({"link on", "connect"}), Connected(kUp),
          Global(L(1, "127.0.0.2") + L(2, "127.0.0.3") + L(3, "127.0.0.4"), {"wake soon"}),
          Pump({"send 127.0.0.2 127.0.0.3", "wake in 1 ms"}), Pump({"wake in 1 ms"}),
          Wait(1, {"send 127.0.0.4", "wake in 999 ms"}), Reply("127.0.0.4", "C", 0, {"rows 1"})},
         nullptr, Pacing()},
        {"a server that does not answer is asked again at its time-out, twice, then given up",
         {Connect({"link on", "connect"}), Connected(kUp), Global(L(1, "127.0.0.2"), {"wake soon"}),
          Pump({"send 127.0.0.2", "wake in 1000 ms"}), Wait(999, {"wake in 1 ms"}),
          Wait(1, {"send 127.0.0.2", "wake in 1000 ms"}), Wait(1000, {"send 127.0.0.2", "wake in 1000 ms"}),
          Wait(1000, {"settled"}), Wait(1000, {}), Reply("127.0.0.2", "A", 0, {"rows 1", "settled"})}},
        {"a reply read but not handled yet holds the retry back",
         {Connect({"link on", "connect"}), Connected(kUp), Global(L(1, "127.0.0.2"), {"wake soon"}),
          Pump({"send 127.0.0.2", "wake in 1000 ms"}),
          {"unhandled", [](Env& e) { e.rec.unhandledSince = e.rec.now + std::chrono::milliseconds(900); }, {}},
          Wait(1000, {"wake in 0 ms"}),
          {"handled", [](Env& e) { e.rec.unhandledSince.reset(); }, {}},
          Wait(1, {"send 127.0.0.2", "wake in 1000 ms"})}},
        {"a reply that comes after the retry is taken, and the server is not asked again",
         {Connect({"link on", "connect"}), Connected(kUp), Global(L(1, "127.0.0.2") + L(2, "127.0.0.3"), {"wake soon"}),
          Pump({"send 127.0.0.2 127.0.0.3", "wake in 1000 ms"}), Reply("127.0.0.3", "B", 0, {"rows 1"}),
          Wait(1000, {"send 127.0.0.2", "wake in 1000 ms"}), Reply("127.0.0.2", "A", 0, {"rows 2", "settled"}),
          Wait(1000, {}), Wait(1000, {})}},
        {"a refresh forgets the retries of the round before",
         {Connect({"link on", "connect"}), Connected(kUp), Global(L(1, "127.0.0.2"), {"wake soon"}),
          Pump({"send 127.0.0.2", "wake in 1000 ms"}), Wait(1000, {"send 127.0.0.2", "wake in 1000 ms"}),
          Refresh({"join off", "all rows deleted", "clear details", "wake soon"}),
          Pump({"send 127.0.0.2", "wake in 1000 ms"}), Wait(999, {"wake in 1 ms"})}},
        {"a full send buffer keeps the rest waiting; a failed send is not retried",
         {Connect({"link on", "connect"}), Connected(kUp), Room(1),
          Global(L(1, "127.0.0.2") + L(2, "127.0.0.3"), {"wake soon"}),
          Pump({"send 127.0.0.2 127.0.0.3(full)", "wake soon", "wake in 0 ms"}), Room(100),
          Pump({"send 127.0.0.3(failed)", "wake in 1000 ms"}), Pump({"wake in 1000 ms"})},
         [](RecordingBrowser& r) { r.failing = "127.0.0.3"; }},
        {"announcements in a form no sender is printed in are not queried",
         {Connect({"link on", "connect"}), Connected(kUp),
          Global(L(1, "no.such.host.invalid") + L(2, "127.1") + L(3, "127.0.0.2"), {"wake soon"}),
          Pump({"send 127.0.0.2", "wake in 1000 ms"})}},
        {"a server that went while its query waited leaves its place to the next",
         {Connect({"link on", "connect"}), Connected(kUp),
          Global(L(1, "127.0.0.2") + L(2, "127.0.0.3") + L(3, "127.0.0.4") + R(1), {"wake soon"}),
          Pump({"send 127.0.0.3", "send 127.0.0.4", "wake in 1000 ms"})},
         nullptr, Pacing()},
        {"asking again for a server whose query waits changes nothing",
         {Connect({"link on", "connect"}), Connected(kUp), Global(L(1, "127.0.0.2") + C(1) + L(5, "127.0.0.2"),
                                                               {"wake soon"}),
          Pump({"send 127.0.0.2", "wake in 1000 ms"})}},
    };
}

}  // namespace

TEST(BrowserSession, DecisionsFollowTheScript)
{
    // Each case gets an Env of its own, so no link state, row or clock carries over to the next.
    for (const Case& c : Cases()) {
        SCOPED_TRACE(c.name);
        Env env(c.pacing);
        if (c.setup)
            c.setup(env.rec);
        for (size_t i = 0; i < c.steps.size(); ++i) {
            const Step& step = c.steps[i];
            step.act(env);
            // Take empties the record, so calls made by one step cannot count for the next. The
            // script runs on after a mismatch, so later failures in a case may follow from its
            // first.
            EXPECT_EQ(env.rec.Take(), step.expect) << "step " << i << ": " << step.what;
        }
    }
}

TEST(BrowserSession, RowsNameTheirServersAndDisconnectForgetsThem)
{
    Env env;
    for (const Step& s : TwoRows())
        s.act(env);
    ASSERT_NE(env.session.ServerForRow(0), nullptr);
    EXPECT_EQ(env.session.ServerForRow(0)->address, "127.0.0.3");
    EXPECT_EQ(env.session.ServerForRow(1)->id, 1);
    EXPECT_EQ(env.session.ServerForRow(1)->status.StoredPlayers(), 2);
    EXPECT_EQ(env.session.ServerForRow(2), nullptr);
    EXPECT_EQ(env.session.ServerForRow(-1), nullptr);
    EXPECT_EQ(env.session.State(), BrowserSession::LinkState::Connected);
    env.session.DisconnectGlobalServer();
    EXPECT_EQ(env.session.Directory().Count(), 0);
    // Disconnecting must drop queued and sent queries too, or they would outlive the servers they
    // name.
    EXPECT_EQ(env.session.WaitingQueries() + env.session.OutstandingQueries(), 0u);
    EXPECT_EQ(env.session.State(), BrowserSession::LinkState::Disconnected);
}

TEST(BrowserSession, RepliesThatCrowdTheSocketOrPileUpSlowTheQueries)
{
    // Three signals slow the queries: a crowded socket, too many replies waiting and replies
    // dropped. Each halves the rate, so a start of 800 would go to 400, 200 and 100.
    RecordingBrowser rec;
    BrowserSession session(rec, rec, rec, {}, [&rec] { return rec.now; });
    const double first = session.Pacer().Rate();
    session.RepliesWaiting(BrowserSession::kRepliesWaitingTooMany - 1);
    EXPECT_EQ(session.Pacer().Rate(), first);
    session.RepliesCrowded();
    EXPECT_EQ(session.Pacer().Rate(), first / 2);
    // Each further signal comes a second after the last, so nothing here says whether two at one
    // instant would halve the rate twice.
    rec.now += std::chrono::seconds(1);
    session.RepliesWaiting(BrowserSession::kRepliesWaitingTooMany);
    EXPECT_EQ(session.Pacer().Rate(), first / 4);
    rec.now += std::chrono::seconds(1);
    session.RepliesDropped(3);
    EXPECT_EQ(session.Pacer().Rate(), first / 8);
    EXPECT_EQ(session.RepliesDroppedSoFar(), 3u);
    EXPECT_EQ(rec.Take(), std::vector<std::string>{});  // the buffer was not capped: nothing said
}

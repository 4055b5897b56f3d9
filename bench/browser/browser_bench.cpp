// The browser end to end on loopback, with the real ServerBrowser and list
// control under X: a fake global server announces N servers, fake game
// servers on 127.x.y.z answer the queries. Measured: the time from the
// first global message to the last server row shown, the time of a
// refresh, the removal of all servers, the longest time the event loop was
// kept from running (a measure of how smooth the window stays), and
// whether any reply was lost.
#include <benchmark/benchmark.h>
#include <wx/app.h>
#include <wx/evtloop.h>
#include <wx/frame.h>
#include <wx/init.h>
#include <wx/log.h>
#include <wx/timer.h>

#include <chrono>
#include <cstdio>
#include <fstream>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "base/UserSettings.h"
#include "browser/BrowserHost.h"
#include "browser/ServerBrowser.h"
#include "browser/ServerFilter.h"
#include "browser/ServerViewText.h"
#include "browser/ServerListCtrl.h"
#include "tests/gui/browser/BrowserWindows.h"
#include "tests/gui/browser/fakes/FakeGameServers.h"
#include "tests/gui/browser/fakes/FakeGlobalServer.h"
#include "tests/unit/browser/StatusReplyFixtures.h"

#include "bench/common/BenchApp.h"
#include "bench/common/BenchLoop.h"

namespace {

using bench::BenchApp;
using bench::Clock;
using bench::Seconds;

// Datagrams the kernel dropped for want of receive buffer, system-wide.
long UdpReceiveBufferErrors()
{
    std::ifstream snmp("/proc/net/snmp");
    std::string line, header;
    while (std::getline(snmp, line)) {
        if (line.rfind("Udp:", 0) != 0)
            continue;
        // The kernel's table has two lines with this prefix, counter names first and values
        // second. They are read in step below, so the value is found by its name whatever its
        // column.
        if (header.empty()) {
            header = line;
            continue;
        }
        std::istringstream h(header), v(line);
        std::string name, value;
        while (h >> name && v >> value)
            if (name == "RcvbufErrors")
                return std::stol(value);
    }
    // No such file or counter. Callers subtract two readings, so -1 before and -1 after count as 0
    // drops.
    return -1;
}

class Host : public BrowserHost {
public:
    void EnableRefresh(bool on) override { refresh = on; }
    void EnableJoin(bool) override {}
    void ShowGlobalLinkState(bool) override {}
    void ShowAlertLine(const std::string&, bool) override {}
    const UserSettings& Settings() const override { return settings; }
    bool refresh = false;
    UserSettings settings;
};

using bench::LoopResult;

LoopResult RunLoopUntil(const std::function<bool()>& done, int timeoutMs)
{
    return bench::RunLoopUntil(done, std::chrono::milliseconds(timeoutMs));
}

struct Summary {
    double listSeconds = 0, refreshSeconds = 0, removeSeconds = 0, removeStallMs = 0;
    double listStallMs = 0, refreshStallMs = 0;
    long lost = 0, dropped = 0;
    int runs = 0, refreshRuns = 0;
    long unpacedLost = -1;
    int receiveBuffer = 0;
    double smallListStallMs = -1;
    // With a filter and a sort set.
    int orderedRuns = 0;
    double orderedListStallMs = 0, orderedRefreshStallMs = 0, orderedListSeconds = 0;
    double filterChangeMs = 0, sortChangeMs = 0;
    long orderedShown = 0;
};
// Keyed by server count, so benchmarks run with the same count fill different fields of one entry.
// Being ordered, the map makes main print the counts in ascending order.
std::map<int, Summary> summaries;

class Bench {
public:
    // The list is larger than in the main window at its first start, so
    // that a paint of it draws some 30 rows.
    static inline const wxSize kListSize{700, 600};
    // The server list as the main window has it at its first start.
    static inline const wxSize kFirstStartListSize{692, 295};

    explicit Bench(int n, wxSize listSize = kListSize) : n_(n)
    {
        servers.KeepQueries(false);
        servers.SetReplyFor([](const std::string& address) -> std::optional<std::string> {
            fixtures::ReplyContent c;
            c.hostName = "Server " + address;
            c.numPlayers = "4";
            c.players = fixtures::SomePlayers(4);
            return fixtures::BuildReply(c);
        });
        std::string stream;
        for (int i = 0; i < n; ++i)
            stream += fakes::ListedMessage(i, fakes::ServerAddress(i), "19711");
        global.SetGreeting(stream);
        removals_.reserve(static_cast<size_t>(n) * 8);
        for (int i = 0; i < n; ++i)
            removals_ += fakes::RemovedMessage(i);

        ServerEndpoints endpoints;
        endpoints.host = "127.0.0.1";
        endpoints.globalPort = global.Port();
        endpoints.queryPort = servers.Port();
        windows.emplace(host, endpoints, "bench", wxSize(1000, 700), listSize);
        list = windows->serverList;
        browser = windows->browser.get();
        for (wxWindow* child : list->GetChildren())
            child->Bind(wxEVT_PAINT, [this](wxPaintEvent& e) {
                ++paints;
                e.Skip();
            });
        RunLoopUntil([] { return false; }, 50);
    }
    long paints = 0;

    ~Bench()
    {
        // The windows go first, while the host and the fake servers they talk to still exist. The
        // short loop run then handles events left over from closing them.
        windows.reset();
        RunLoopUntil([] { return false; }, 20);
    }

    // With a filter set the list shows fewer rows than the directory has.
    bool AllShown() const
    {
        if (browser->Filter().Active())
            return browser->Directory().RowCount() == n_ && browser->WaitingQueries() == 0 &&
                   browser->OutstandingQueries() == 0;
        return list->GetItemCount() == n_ && browser->WaitingQueries() == 0;
    }

    // Connects; the global server announces all servers at once. Returns
    // the time from its first byte to the last row shown (and painted).
    LoopResult List(int timeoutMs)
    {
        // Taken before connecting, so that the loop cannot end on rows of an earlier connection
        // before the server has accepted this one.
        const int accepted = global.Accepted();
        browser->ConnectGlobalServer();
        LoopResult r = RunLoopUntil([&] { return global.Accepted() > accepted && AllShown(); }, timeoutMs);
        // Update() paints outstanding areas at once instead of on a later event. The end time is
        // taken again afterwards so that this last paint is included.
        list->Update();
        r.end = Clock::now();
        return r;
    }

    void Disconnect()
    {
        browser->DisconnectGlobalServer();
        RunLoopUntil([] { return false; }, 20);
    }

    LoopResult Refresh(int timeoutMs)
    {
        browser->RefreshServers();
        // AllShown() already holds before a refresh, so this wait relies on RefreshServers()
        // having left queries waiting or rows missing by the time it returns.
        LoopResult r = RunLoopUntil([&] { return AllShown(); }, timeoutMs);
        list->Update();
        r.end = Clock::now();
        return r;
    }

    LoopResult RemoveAll(int timeoutMs)
    {
        // Needs the connection made by List() to be open still. All removals are sent as one
        // block, and the wait is for the directory to become empty.
        global.Send(removals_);
        LoopResult r = RunLoopUntil([&] { return browser->Directory().Count() == 0; }, timeoutMs);
        list->Update();
        r.end = Clock::now();
        return r;
    }

    fakes::FakeGlobalServer global;
    fakes::FakeGameServers servers;
    Host host;
    std::optional<browsertest::BrowserWindows> windows;
    // Both pointers borrow from windows and are valid only until it is reset.
    ServerListCtrl* list = nullptr;
    ServerBrowser* browser = nullptr;

private:
    int n_;
    std::string removals_;
};

void BM_ListServers(benchmark::State& state)
{
    const int n = static_cast<int>(state.range(0));
    Bench b(n);
    Summary& s = summaries[n];
    s.receiveBuffer = b.browser->QueryReceiveBufferSize();
    for (auto _ : state) {
        const long dropsBefore = UdpReceiveBufferErrors();
        LoopResult r = b.List(120000);
        // Counted from the start of the greeting, so the time taken to connect is left out.
        const double t = Seconds(r.end - b.global.GreetingStart());
        state.SetIterationTime(t);
        s.listSeconds += t;
        s.listStallMs = std::max(s.listStallMs, Seconds(r.longestGap) * 1000);
        s.lost += n - b.list->GetItemCount();
        // The counter covers the whole machine, so UDP drops of other programs during the run are
        // included in the difference.
        s.dropped += UdpReceiveBufferErrors() - dropsBefore;
        ++s.runs;
        if (!r.done) {
            // Shows where the missing servers got stuck: never answered, answered but still
            // waiting, or known to the directory without being shown.
            std::fprintf(stderr, "%d of %d rows shown, %d with a row, %zu queries waiting, %zu replies sent\n",
                         static_cast<int>(b.list->GetItemCount()), n, b.browser->Directory().RowCount(),
                         b.browser->WaitingQueries(), b.servers.ReplyCount());
            // SkipWithError only marks the run as failed and does not leave the loop, hence the
            // break.
            state.SkipWithError("not all rows were shown");
            break;
        }
        // The reported time is set by hand above; pausing keeps the disconnect out of the CPU time
        // as well.
        state.PauseTiming();
        b.Disconnect();
        state.ResumeTiming();
    }
    state.counters["rows_per_s"] = benchmark::Counter(static_cast<double>(n) * state.iterations() / s.listSeconds);
    state.counters["us_per_server"] = s.listSeconds / state.iterations() / n * 1e6;
    state.counters["lost"] = static_cast<double>(s.lost);
    state.counters["stall_ms"] = s.listStallMs;
    state.counters["paints"] = static_cast<double>(b.paints) / state.iterations();
}

// The longest stall with the list at its first-start size: a paint draws
// the 12 or so rows a user sees there.
void BM_ListServersFirstStartList(benchmark::State& state)
{
    const int n = static_cast<int>(state.range(0));
    Bench b(n, Bench::kFirstStartListSize);
    Summary& s = summaries[n];
    // Kept local, since adding it to listSeconds would mix times of two list sizes under the same
    // server count.
    double seconds = 0;
    for (auto _ : state) {
        LoopResult r = b.List(120000);
        const double t = Seconds(r.end - b.global.GreetingStart());
        state.SetIterationTime(t);
        seconds += t;
        s.smallListStallMs = std::max(s.smallListStallMs, Seconds(r.longestGap) * 1000);
        if (!r.done) {
            state.SkipWithError("not all rows were shown");
            break;
        }
        state.PauseTiming();
        b.Disconnect();
        state.ResumeTiming();
    }
    state.counters["stall_ms"] = s.smallListStallMs;
    state.counters["rows_per_s"] = static_cast<double>(n) * state.iterations() / seconds;
}

void BM_RefreshServers(benchmark::State& state)
{
    const int n = static_cast<int>(state.range(0));
    Bench b(n);
    Summary& s = summaries[n];
    // A refresh needs a filled list, so one listing runs first, outside the measured loop.
    if (!b.List(120000).done) {
        state.SkipWithError("not all rows were shown");
        return;
    }
    for (auto _ : state) {
        const Clock::time_point start = Clock::now();
        LoopResult r = b.Refresh(120000);
        const double t = Seconds(r.end - start);
        state.SetIterationTime(t);
        s.refreshSeconds += t;
        s.refreshStallMs = std::max(s.refreshStallMs, Seconds(r.longestGap) * 1000);
        s.lost += n - b.list->GetItemCount();
        ++s.refreshRuns;
        if (!r.done)
            state.SkipWithError("not all rows were shown after the refresh");
    }
    state.counters["rows_per_s"] = benchmark::Counter(static_cast<double>(n) * state.iterations() / s.refreshSeconds);
    state.counters["stall_ms"] = s.refreshStallMs;

    // Removal empties the list and so cannot be repeated per iteration; it is timed once, after
    // the last refresh.
    const Clock::time_point start = Clock::now();
    LoopResult r = b.RemoveAll(120000);
    s.removeSeconds = Seconds(r.end - start);
    s.removeStallMs = Seconds(r.longestGap) * 1000;
    state.counters["remove_all_s"] = s.removeSeconds;
    state.counters["remove_stall_ms"] = s.removeStallMs;
}

// The same with a filter typed and a sort clicked: every reply then also
// moves its row to its place in the order, in or out of the view. Also
// timed: the change of the filter's text and of the sort column with every
// server listed, each one event the loop is kept busy by.
void BM_ListServersFilteredSorted(benchmark::State& state)
{
    const int n = static_cast<int>(state.range(0));
    Bench b(n);
    Summary& s = summaries[n];
    ServerFilter filter;
    filter.text = "5";  // in about a third of the names ("Server 127.a.b.c")
    filter.hideEmpty = true;
    for (auto _ : state) {
        b.browser->SetServerFilter(filter);
        b.browser->SetServerSort({ServerColumnPing, SortDirection::Ascending});
        LoopResult r = b.List(120000);
        const double t = Seconds(r.end - b.global.GreetingStart());
        state.SetIterationTime(t);
        s.orderedListSeconds += t;
        s.orderedListStallMs = std::max(s.orderedListStallMs, Seconds(r.longestGap) * 1000);
        if (!r.done) {
            state.SkipWithError("not all servers answered");
            break;
        }
        RunLoopUntil([] { return false; }, 20);
        s.orderedShown = b.list->GetItemCount();

        state.PauseTiming();
        LoopResult rr = b.Refresh(120000);
        s.orderedRefreshStallMs = std::max(s.orderedRefreshStallMs, Seconds(rr.longestGap) * 1000);

        Clock::time_point start = Clock::now();
        ServerFilter typed = filter;
        typed.text = "55";
        b.browser->SetServerFilter(typed);
        s.filterChangeMs = std::max(s.filterChangeMs, Seconds(Clock::now() - start) * 1000);
        start = Clock::now();
        b.browser->SetServerSort({ServerColumnServer, SortDirection::Ascending});
        s.sortChangeMs = std::max(s.sortChangeMs, Seconds(Clock::now() - start) * 1000);
        ++s.orderedRuns;
        b.Disconnect();
        b.browser->SetServerFilter({});
        b.browser->SetServerSort({});
        state.ResumeTiming();
    }
    state.counters["stall_ms"] = s.orderedListStallMs;
    state.counters["refresh_stall_ms"] = s.orderedRefreshStallMs;
    state.counters["filter_change_ms"] = s.filterChangeMs;
    state.counters["sort_change_ms"] = s.sortChangeMs;
    state.counters["shown"] = static_cast<double>(s.orderedShown);
}
BENCHMARK(BM_ListServersFilteredSorted)->Arg(50000)->Arg(200000)->Iterations(3)->UseManualTime()->Unit(benchmark::kMillisecond);

// Without pacing and with the receive buffer a system gives by default:
// every query of the announcement goes out at once.
void BM_ListServersUnpaced(benchmark::State& state)
{
    const int n = static_cast<int>(state.range(0));
    Bench b(n);
    b.browser->SetQueryReceiveBuffer(212992 / 2);  // the kernel doubles it: 208 KiB
    QueryPacer::Tuning unpaced;
    unpaced.initialRate = unpaced.maxRate = 1e12;
    b.browser->SetQueryPacing(unpaced);
    long lost = 0;
    for (auto _ : state) {
        b.List(3000);
        // Wait for stragglers: whatever has not arrived now never will.
        RunLoopUntil([] { return false; }, 500);
        lost += n - b.list->GetItemCount();
        state.SetIterationTime(1);
        b.Disconnect();
    }
    summaries[n].unpacedLost = lost / state.iterations();
    state.counters["lost"] = static_cast<double>(lost) / state.iterations();
}

}  // namespace

// Defines how wx creates the application object without defining main, because the main below
// starts wx itself.
wxIMPLEMENT_APP_NO_MAIN(BenchApp);

BENCHMARK(BM_ListServers)->Arg(1000)->Arg(10000)->Arg(50000)->Arg(100000)->Arg(200000)->Iterations(3)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ListServersFirstStartList)->Arg(50000)->Arg(200000)->Iterations(3)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RefreshServers)->Arg(1000)->Arg(10000)->Arg(50000)->Arg(200000)->Iterations(3)->UseManualTime()->Unit(benchmark::kMillisecond);
// A receive buffer of the size most systems grant.
void BM_ListServersSmallBuffer(benchmark::State& state)
{
    const int n = static_cast<int>(state.range(0));
    Bench b(n);
    b.browser->SetQueryReceiveBuffer(212992 / 2);
    long lost = 0;
    double seconds = 0;
    for (auto _ : state) {
        LoopResult r = b.List(120000);
        const double t = Seconds(r.end - b.global.GreetingStart());
        state.SetIterationTime(t);
        seconds += t;
        lost += n - b.list->GetItemCount();
        state.PauseTiming();
        b.Disconnect();
        state.ResumeTiming();
    }
    state.counters["lost"] = static_cast<double>(lost);
    state.counters["rate"] = b.browser->Session().Pacer().Rate();
    state.counters["rows_per_s"] = static_cast<double>(n) * state.iterations() / seconds;
}

BENCHMARK(BM_ListServersSmallBuffer)->Arg(10000)->Iterations(3)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ListServersUnpaced)->Arg(10000)->Iterations(1)->UseManualTime()->Unit(benchmark::kMillisecond);

int main(int argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    if (!wxEntryStart(argc, argv)) {
        std::fprintf(stderr, "cannot start wx (is DISPLAY set?)\n");
        return 2;
    }
    wxTheApp->CallOnInit();
    wxLog::SetActiveTarget(new wxLogStderr);
    benchmark::RunSpecifiedBenchmarks();

    // The comparison with a dedicated query tool is make bench-peers': it
    // times both from outside on the same servers.
    for (const auto& [n, s] : summaries) {
        if (!s.runs && s.unpacedLost < 0 && s.smallListStallMs < 0 && !s.orderedRuns)
            continue;
        std::printf("browser N=%d:", n);
        if (s.runs) {
            const double list = s.listSeconds / s.runs;
            std::printf(" first message to last row %.0f ms (%.0f rows/s, %.1f us/server),"
                        " longest loop stall %.0f ms",
                        list * 1000, n / list, list / n * 1e6, s.listStallMs);
        }
        if (s.refreshRuns)
            std::printf("; refresh %.0f ms (stall %.0f ms); removing all %.0f ms (stall %.0f ms)",
                        s.refreshSeconds / s.refreshRuns * 1000, s.refreshStallMs, s.removeSeconds * 1000,
                        s.removeStallMs);
        if (s.runs)
            std::printf("; replies lost %ld, kernel drops %ld, receive buffer %d bytes", s.lost, s.dropped,
                        s.receiveBuffer);
        if (s.smallListStallMs >= 0)
            std::printf("%s longest loop stall with the list at its first-start size %.0f ms",
                        s.runs || s.refreshRuns ? ";" : "", s.smallListStallMs);
        if (s.orderedRuns)
            std::printf("%s with a filter and a sort set: first message to last reply %.0f ms, longest loop stall"
                        " %.0f ms, refresh stall %.0f ms, %ld shown; changing the filter %.0f ms, the sort %.0f ms",
                        s.runs || s.refreshRuns || s.smallListStallMs >= 0 ? ";" : "",
                        s.orderedListSeconds / s.orderedRuns * 1000, s.orderedListStallMs, s.orderedRefreshStallMs,
                        s.orderedShown, s.filterChangeMs, s.sortChangeMs);
        if (s.unpacedLost >= 0)
            std::printf("; without pacing and with a default buffer: %ld of %d replies lost", s.unpacedLost, n);
        std::printf("\n");
    }
    benchmark::Shutdown();
    wxTheApp->OnExit();
    wxEntryCleanup();
    return 0;
}

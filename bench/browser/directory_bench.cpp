// The server directory with tens of thousands of servers: announcing,
// finding, and removing them one by one or in one run.
#include <benchmark/benchmark.h>

#include <malloc.h>

#include <string>
#include <vector>

#include "browser/GlobalLinkUpdate.h"
#include "browser/ServerDirectory.h"
#include "browser/StatusReply.h"
#include "tests/unit/browser/StatusReplyFixtures.h"

namespace {

std::string Address(int i)
{
    return "127.0." + std::to_string(i / 250) + "." + std::to_string(2 + i % 250);
}

void Fill(ServerDirectory& d, int n)
{
    for (int i = 0; i < n; ++i) {
        d.AddServer(i, Address(i), "19711");
        d.AppendServerRow(i);
    }
}

void BM_AnnounceAndFind(benchmark::State& state)
{
    const int n = static_cast<int>(state.range(0));
    std::vector<std::string> addresses;
    for (int i = 0; i < n; ++i)
        addresses.push_back(Address(i));
    for (auto _ : state) {
        ServerDirectory d;
        for (int i = 0; i < n; ++i)
            if (d.FindServerByAddress(addresses[i], "19711") == -1)
                d.AddServer(i, addresses[i], "19711");
        for (int i = 0; i < n; ++i) {
            benchmark::DoNotOptimize(d.FindServerByAddress(addresses[i], "19711"));
            benchmark::DoNotOptimize(d.FindServerById(i));
        }
    }
    state.SetItemsProcessed(state.iterations() * n);
}

// The worst order for one-by-one removal: always the first record.
void BM_RemoveOneByOneFromTheFront(benchmark::State& state)
{
    const int n = static_cast<int>(state.range(0));
    for (auto _ : state) {
        state.PauseTiming();
        ServerDirectory d;
        Fill(d, n);
        state.ResumeTiming();
        for (int i = 0; i < n; ++i)
            d.RemoveServer(d.FindServerById(i));
    }
    state.SetItemsProcessed(state.iterations() * n);
}

void BM_RemoveAllInOneRun(benchmark::State& state)
{
    const int n = static_cast<int>(state.range(0));
    for (auto _ : state) {
        state.PauseTiming();
        ServerDirectory d;
        Fill(d, n);
        std::vector<int> all;
        for (int i = 0; i < n; ++i)
            all.push_back(i);
        state.ResumeTiming();
        d.RemoveServers(all);
    }
    state.SetItemsProcessed(state.iterations() * n);
}

struct CountingSink : GlobalLinkSink {
    void QueryServer(int) override { ++queries; }
    void DeleteServerRows(const std::vector<int32_t>& rows) override { deleted += rows.size(); }
    void DirectoryFull() override {}
    size_t queries = 0, deleted = 0;
};

// A global server removing servers with a change between every two
// removals, as messages: the burst of range(1) removals out of range(0)
// servers that all have rows, spread over the whole list.
void BM_RemovalBurstBetweenChanges(benchmark::State& state)
{
    const int n = static_cast<int>(state.range(0));
    const int burst = static_cast<int>(state.range(1));
    std::vector<GlobalMessage> messages;
    for (int k = 0; k < burst; ++k) {
        messages.push_back({GlobalMessage::Removed, static_cast<int32_t>(static_cast<int64_t>(k) * n / burst), "", ""});
        messages.push_back({GlobalMessage::Changed, static_cast<int32_t>(n - 1 - k), "", ""});
    }
    for (auto _ : state) {
        state.PauseTiming();
        ServerDirectory d;
        Fill(d, n);
        CountingSink sink;
        state.ResumeTiming();
        ApplyGlobalMessages(d, messages, sink, 1000000);
        benchmark::DoNotOptimize(sink.deleted);
    }
    state.SetItemsProcessed(state.iterations() * burst);
}

// Heap bytes in use, the large blocks (which malloc maps on their own)
// included: the directory's big arrays are such blocks.
size_t HeapInUse()
{
    const struct mallinfo2 m = mallinfo2();
    return m.uordblks + m.hblkhd;
}

// Memory: what the heap holds per server with a row and a stored status of
// four players, and how much of it is the status text itself (the bytes of
// every field).
void BM_BytesPerServer(benchmark::State& state)
{
    const int n = static_cast<int>(state.range(0));
    fixtures::ReplyContent c;
    c.hostName = "A server with a name of ordinary length";
    c.numPlayers = "4";
    c.players = fixtures::SomePlayers(4);
    const std::string reply = fixtures::BuildReply(c);
    double perServer = 0, textPerServer = 0;
    for (auto _ : state) {
        const size_t before = HeapInUse();
        ServerDirectory d;
        size_t text = 0;
        for (int i = 0; i < n; ++i) {
            d.AddServer(i, Address(i), "19711");
            ServerStatus s = ParseStatusReply(reply);
            s.ipAddress = Address(i);
            s.ping = "12";
            for (const std::string* f : {&s.game, &s.version, &s.hostName, &s.hostPort, &s.map, &s.gameType,
                                         &s.gameMode, &s.ping, &s.maxPlayers, &s.timeLimit, &s.playerScoreLimit,
                                         &s.teamScoreLimit, &s.firstBaseComplete, &s.numPlayers, &s.ipAddress})
                text += f->size();
            for (const PlayerRecord& p : s.players)
                for (const std::string* f : {&p.name, &p.frags, &p.secondScore, &p.team, &p.ping})
                    text += f->size();
            d.StoreServerStatus(i, s);
            d.AppendServerRow(i);
        }
        const size_t after = HeapInUse();
        perServer = static_cast<double>(after - before) / n;
        textPerServer = static_cast<double>(text) / n;
    }
    state.counters["bytes_per_server"] = perServer;
    state.counters["status_text_bytes"] = textPerServer;
    state.counters["beyond_text"] = perServer - textPerServer;
}

}  // namespace

BENCHMARK(BM_BytesPerServer)->Arg(50000)->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RemovalBurstBetweenChanges)->Args({50000, 10000})->Args({200000, 200000})->Unit(benchmark::kMillisecond);
BENCHMARK(BM_AnnounceAndFind)->Arg(1000)->Arg(10000)->Arg(50000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RemoveOneByOneFromTheFront)->Arg(1000)->Arg(10000)->Arg(50000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RemoveAllInOneRun)->Arg(1000)->Arg(10000)->Arg(50000)->Unit(benchmark::kMillisecond);
BENCHMARK_MAIN();

// The server directory with tens of thousands of servers: announcing,
// finding, and removing them one by one or in one run.
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "browser/ServerDirectory.h"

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

}  // namespace

BENCHMARK(BM_AnnounceAndFind)->Arg(1000)->Arg(10000)->Arg(50000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RemoveOneByOneFromTheFront)->Arg(1000)->Arg(10000)->Arg(50000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RemoveAllInOneRun)->Arg(1000)->Arg(10000)->Arg(50000)->Unit(benchmark::kMillisecond);
BENCHMARK_MAIN();

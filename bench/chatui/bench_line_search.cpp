// Searches a line store of a million chat lines the way the find bar does:
// the one match at the far end (a whole pass back in time), and a word found
// nowhere (a whole pass plus the wrap). Prints the time of each search.
#include <chrono>
#include <cstdio>
#include <string>

#include "chatui/LineSearch.h"

namespace {

double Millis(const ChatLineStore& store, const char* needle, size_t* foundLine)
{
    const auto start = std::chrono::steady_clock::now();
    const auto match = FindInLines(store, needle, std::nullopt, SearchDirection::Older);
    const auto stop = std::chrono::steady_clock::now();
    *foundLine = match ? match->line : 0;
    return std::chrono::duration<double, std::milli>(stop - start).count();
}

}  // namespace

int main()
{
    const size_t lines = 1000000;
    ChatLineStore store;
    const ChatRunStyle style{{0, 0, 0}};
    store.Append("\r\n[12:00:00] <ann> the first mention of Quarry", style);
    for (size_t i = 1; i < lines; ++i) {
        store.Append("\r\n[12:00:" + std::to_string(i % 60) + "] <bob" + std::to_string(i % 97) +
                         "> ordinary chat about the map and the next round, line " + std::to_string(i),
                     style);
    }
    size_t line = 0;
    for (int round = 0; round < 3; ++round) {
        const double far = Millis(store, "quarry", &line);
        std::printf("line search, %zu lines, match at the far end (line %zu): %.1f ms\n", lines, line, far);
        const double none = Millis(store, "zeppelin", &line);
        std::printf("line search, %zu lines, no match: %.1f ms\n", lines, none);
    }
    return 0;
}

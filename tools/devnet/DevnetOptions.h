#pragma once
// The command line of quenlo-devnet: how many game servers, where the global
// server and the status queries listen, and how the world changes.
#include <cstddef>
#include <cstdint>

#include "DevnetWorld.h"

namespace devnet {

constexpr size_t kMaxServers = 1000000;

struct Options {
    WorldOptions world;
    uint32_t bind = 0x7F000001;
    uint16_t globalPort = 28900;
    uint16_t queryPort = 8911;
    double changeRate = 1.0;
    size_t maxClients = 16;
    bool quiet = false;
    bool logTimes = false;
    unsigned listingDelayMs = 0;
    bool seeded = false;
    bool shareQueries = false;
    unsigned lossPercent = 0;  // of the queries, and of the replies, lost on the way
};

enum class ParseOutcome { Run, HelpShown, Bad };

// Reads argv into `o`. Help goes to stdout, the reason for a refusal to
// stderr. Without --seed the seed comes from the clock.
ParseOutcome ParseOptions(int argc, char** argv, Options& o);

}  // namespace devnet

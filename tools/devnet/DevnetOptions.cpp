/*
 * Turns the command line into an Options value, or into a reason to stop. ParseOptions walks the
 * words once from left to right, and small parsers check each value and store it only if it is
 * wholly valid. Rules that concern several options are checked after the walk, so the order of the
 * words does not matter to them. The seed is settled last, from the clock when none was given. On
 * a refusal the options read so far stay in the caller's object, so it is meant for use only after
 * Run.
 */
#include "DevnetOptions.h"

#include <cerrno>
#include <charconv>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

#include "DevnetWire.h"

namespace devnet {

namespace {

// Printed on stdout for help and on stderr after an unknown option. Defaults and limits are
// written out by hand here, so a change to them in Options or in ParseOptions needs the same
// change in this text.
const char* const kUsage =
    "usage: quenlo-devnet [options]\n"
    "  --servers N           game servers (default 100, at most 1000000)\n"
    "  --bind ADDR           global server address, 127.0.0.0/8 only (default 127.0.0.1)\n"
    "  --global-port PORT    global server TCP port (default 28900; 0: any free port)\n"
    "  --query-port PORT     status query UDP port (default 8911; 0: any free port)\n"
    "  --first-address ADDR  first game server address, 127.0.0.0/8 only (default 127.0.0.2)\n"
    "  --change-rate R       changes per second (status changes, removals, additions; default 1)\n"
    "  --static              no changes at all\n"
    "  --seed S              fixed seed for names, statuses and changes (default: the clock)\n"
    "  --reply-delay-ms MS   each server answers after its own delay of 0..MS ms (default 0)\n"
    "  --silent K            K servers are announced but never answer (default 0)\n"
    "  --silent-first        the silent servers are the first K listed, not picked at random\n"
    "  --path-delay-ms MS    every reply also waits MS ms, as over a long path (default 0)\n"
    "  --path-jitter-ms J    ... give or take up to J ms, uniformly (default 0)\n"
    "  --loss-percent P      P% of the queries and P% of the replies are lost (default 0)\n"
    "  --max-clients C       global server connections at once (default 16)\n"
    "  --quiet               no log lines on stderr\n"
    "  --log-times           log lines start with the monotonic clock's seconds\n"
    "  --listing-delay-ms MS a new client gets the list MS ms after it connects (default 0)\n"
    "  --share-queries       share the query port with other processes started with the same\n"
    "                        --servers, --seed and --static: the system spreads the queries\n"
    "                        over them, and each answers any of the game servers\n";

// Accepts a decimal number from lo to hi that fills the whole text, and leaves `out` alone
// otherwise. "12x" fails because parsing stops before the x, and 70000 fails for a uint16_t
// because from_chars reports it as out of range. Empty text, a leading space or a plus sign are
// refused as well.
template <class T>
bool ParseNumber(std::string_view text, T& out, T lo, T hi)
{
    T v{};
    auto r = std::from_chars(text.data(), text.data() + text.size(), v);
    if (r.ec != std::errc() || r.ptr != text.data() + text.size() || v < lo || v > hi)
        return false;
    out = v;
    return true;
}

bool ParseRate(std::string_view text, double& out)
{
    // strtod needs a terminated string, which a string_view does not promise.
    std::string s(text);
    char* end = nullptr;
    // strtod sets errno on a range error but does not clear it on success, so an old error would
    // otherwise refuse a good number.
    errno = 0;
    double v = std::strtod(s.c_str(), &end);
    // strtod also accepts "inf" and "nan", hence the finiteness test. Zero is allowed and means no
    // changes.
    if (s.empty() || *end || errno || !std::isfinite(v) || v < 0 || v > 1e6)
        return false;
    out = v;
    return true;
}

// Prints its own reason under the name in `what`, so callers return Bad directly and do not add a
// second message. The address is stored in host byte order, as the default 0x7F000001 in Options
// is.
bool ParseLoopback(std::string_view text, uint32_t& out, const char* what)
{
    auto a = ParseAddress(text);
    if (!a) {
        // The view carries its own length, so it is printed with an explicit precision.
        std::fprintf(stderr, "quenlo-devnet: %s: not an IPv4 address: %.*s\n", what, int(text.size()), text.data());
        return false;
    }
    if (!IsLoopback(*a)) {
        std::fprintf(stderr, "quenlo-devnet: %s: refusing %.*s: only 127.0.0.0/8 is allowed\n", what,
                     int(text.size()), text.data());
        return false;
    }
    out = *a;
    return true;
}

}  // namespace

// Stops at the first refusal or at a help option, whatever follows it. When an option is repeated,
// the later one wins.
ParseOutcome ParseOptions(int argc, char** argv, Options& o)
{
    for (int i = 1; i < argc; ++i) {
        std::string_view a = argv[i];
        // Takes the next word as the value and moves i past it, so that the loop does not read it
        // as an option. The word is taken even if it starts with dashes.
        auto value = [&](std::string_view& v) {
            if (i + 1 >= argc) {
                std::fprintf(stderr, "quenlo-devnet: %s needs a value\n", argv[i]);
                return false;
            }
            v = argv[++i];
            return true;
        };
        // `a` still names the option here, although value() may have moved i on to the value.
        auto bad = [&](std::string_view v) {
            std::fprintf(stderr, "quenlo-devnet: bad value for %.*s: %.*s\n", int(a.size()), a.data(), int(v.size()),
                         v.data());
            return ParseOutcome::Bad;
        };
        std::string_view v;
        if (a == "--help" || a == "-h") {
            std::fputs(kUsage, stdout);
            return ParseOutcome::HelpShown;
        } else if (a == "--static") {
            // The same field as --change-rate, so of the two the later one on the command line
            // decides.
            o.changeRate = 0;
        } else if (a == "--quiet") {
            o.quiet = true;
        } else if (a == "--share-queries") {
            o.shareQueries = true;
        } else if (a == "--log-times") {
            o.logTimes = true;
        } else if (a == "--listing-delay-ms") {
            if (!value(v) || !ParseNumber<unsigned>(v, o.listingDelayMs, 0, 600000))
                return bad(v);
        } else if (a == "--servers") {
            if (!value(v) || !ParseNumber<size_t>(v, o.world.servers, 0, kMaxServers))
                return bad(v);
        } else if (a == "--bind") {
            if (!value(v) || !ParseLoopback(v, o.bind, "--bind"))
                return ParseOutcome::Bad;
        } else if (a == "--first-address") {
            if (!value(v) || !ParseLoopback(v, o.world.firstAddress, "--first-address"))
                return ParseOutcome::Bad;
            if ((o.world.firstAddress & 0xFF) == 0 || (o.world.firstAddress & 0xFF) == 0xFF)
                return bad(v);
        } else if (a == "--global-port") {
            if (!value(v) || !ParseNumber<uint16_t>(v, o.globalPort, 0, 65535))
                return bad(v);
        } else if (a == "--query-port") {
            if (!value(v) || !ParseNumber<uint16_t>(v, o.queryPort, 0, 65535))
                return bad(v);
        } else if (a == "--change-rate") {
            if (!value(v) || !ParseRate(v, o.changeRate))
                return bad(v);
        } else if (a == "--seed") {
            if (!value(v) || !ParseNumber<uint64_t>(v, o.world.seed, 0, UINT64_MAX))
                return bad(v);
            // Kept apart from the seed itself because 0 is a valid seed and cannot stand for "not
            // given".
            o.seeded = true;
        } else if (a == "--reply-delay-ms") {
            if (!value(v) || !ParseNumber<unsigned>(v, o.world.replyDelayMs, 0, 10000))
                return bad(v);
        } else if (a == "--silent") {
            if (!value(v) || !ParseNumber<size_t>(v, o.world.silent, 0, kMaxServers))
                return bad(v);
        } else if (a == "--silent-first") {
            o.world.silentFirst = true;
        } else if (a == "--loss-percent") {
            if (!value(v) || !ParseNumber<unsigned>(v, o.lossPercent, 0, 90))
                return bad(v);
        } else if (a == "--path-delay-ms") {
            if (!value(v) || !ParseNumber<unsigned>(v, o.world.pathDelayMs, 0, 10000))
                return bad(v);
        } else if (a == "--path-jitter-ms") {
            if (!value(v) || !ParseNumber<unsigned>(v, o.world.pathJitterMs, 0, 10000))
                return bad(v);
        } else if (a == "--max-clients") {
            // At least one client, unlike the other counts, which may be 0.
            if (!value(v) || !ParseNumber<size_t>(v, o.maxClients, 1, 1000))
                return bad(v);
        } else {
            std::fprintf(stderr, "quenlo-devnet: unknown option %s\n%s", argv[i], kUsage);
            return ParseOutcome::Bad;
        }
    }
    // Processes that share the port answer for one another, so they must
    // hold the same world and keep it.
    if (o.shareQueries && (!o.seeded || o.changeRate != 0)) {
        std::fputs("quenlo-devnet: --share-queries needs --seed and --static\n", stderr);
        return ParseOutcome::Bad;
    }
    // Only when no seed was given, so that --seed 0 is kept. The clock's tick count makes runs
    // started at different times differ.
    if (!o.seeded)
        o.world.seed = uint64_t(std::chrono::system_clock::now().time_since_epoch().count());
    return ParseOutcome::Run;
}

}  // namespace devnet

// Drives quenlo-devnet from the outside, the way the browser does: reads the
// global server's list and changes over TCP, asks game servers for their
// status over UDP, and reads every reply with the browser's positional
// rules.
#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <poll.h>
#include <signal.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdarg>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include <gtest/gtest.h>

#include "tests/common/ChildProcess.h"

namespace {

using Clock = std::chrono::steady_clock;

// The program under test, from the command line.
std::string g_devnet;

std::string Printf(const char* fmt, ...) __attribute__((format(printf, 1, 2)));
std::string Printf(const char* fmt, ...)
{
    // Longer text is cut off at 4095 bytes, which is enough for failure messages.
    char buf[4096];
    va_list ap;
    va_start(ap, fmt);
    std::vsnprintf(buf, sizeof buf, fmt, ap);
    va_end(ap);
    return buf;
}

long long MsSince(Clock::time_point t)
{
    return std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - t).count();
}

// ---- the program under test ------------------------------------------------

struct Running {
    testkit::ChildProcess process;
    uint16_t globalPort = 0, queryPort = 0;
};

// Starts quenlo-devnet and reads the ports from its ready line.
Running Start(std::vector<std::string> args)
{
    Running r;
    r.process = testkit::ChildProcess(g_devnet, args, testkit::ChildProcess::Output::Pipe);
    const std::string line = r.process.ReadLine(10000);
    unsigned g = 0, q = 0;
    const char* at = std::strstr(line.c_str(), "global ");
    const char* colon = at ? std::strchr(at, ':') : nullptr;
    if (colon && std::sscanf(colon, ":%u status *:%u", &g, &q) == 2) {
        r.globalPort = uint16_t(g);
        r.queryPort = uint16_t(q);
    } else {
        // Both ports stay 0 here, and each test asserts on them before it goes on.
        ADD_FAILURE() << "no ready line from quenlo-devnet: [" << line << "]";
    }
    return r;
}

void Stop(Running& r)
{
    EXPECT_EQ(r.process.Stop(), 0) << "devnet did not stop cleanly";
}

// Exit status of a run that should end by itself at once; -1 if it does not.
int ExitStatus(std::vector<std::string> args)
{
    testkit::ChildProcess run(g_devnet, args, testkit::ChildProcess::Output::Discard);
    const int status = run.Wait(10000);
    // A program that accepted the bad arguments would serve on, so it is killed before -1 is
    // returned.
    if (status == testkit::ChildProcess::kRunning) {
        run.Kill();
        return -1;
    }
    return status;
}

// ---- the global server link, as the browser reads it -----------------------

struct Message {
    char type;
    std::string payload;
};

struct Listed {
    int id;
    std::string address, port;
};

std::optional<Listed> DecodeListed(const std::string& payload)
{
    size_t a = payload.find('\xAC');
    size_t b = a == std::string::npos ? a : payload.find('\xAC', a + 1);
    if (b == std::string::npos)
        return std::nullopt;
    return Listed{std::atoi(payload.substr(0, a).c_str()), payload.substr(a + 1, b - a - 1), payload.substr(b + 1)};
}

// One blocking TCP connection together with the bytes read but not yet handed out. The object owns
// the descriptor and closes it at the end, so it must not be copied. A failed connect leaves fd_
// at -1, which ok() reports.
class GlobalClient {
public:
    explicit GlobalClient(uint16_t port)
    {
        fd_ = socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in sa{};
        sa.sin_family = AF_INET;
        sa.sin_port = htons(port);
        sa.sin_addr.s_addr = htonl(0x7F000001);
        if (connect(fd_, reinterpret_cast<sockaddr*>(&sa), sizeof sa) != 0) {
            close(fd_);
            fd_ = -1;
        }
    }
    ~GlobalClient()
    {
        if (fd_ >= 0)
            close(fd_);
    }
    bool ok() const { return fd_ >= 0; }
    bool closed() const { return closed_; }
    // Counts everything still buffered, whole messages beyond the wanted number as well as an
    // unfinished one.
    size_t Leftover() const { return buf_.size(); }

    // Reads until `want` messages are decoded, the peer closes, or the time is up.
    std::vector<Message> Read(size_t want, int timeoutMs)
    {
        std::vector<Message> out;
        auto start = Clock::now();
        for (;;) {
            size_t nul;
            // A message may arrive in pieces or many at once, so only text up to a NUL is taken.
            // The rest stays in buf_ for the next round or the next Read.
            while (out.size() < want && (nul = buf_.find('\0')) != std::string::npos) {
                std::string m = buf_.substr(0, nul);
                buf_.erase(0, nul + 1);
                // An empty message gets the type '\0', which the tests reject like any other
                // unknown type.
                out.push_back({m.empty() ? '\0' : m[0], m.empty() ? "" : m.substr(1)});
            }
            // This comes after decoding, so messages that arrived together with the close are
            // still returned.
            if (out.size() >= want || closed_ || MsSince(start) > timeoutMs)
                return out;
            // Waiting in slices of 50 ms lets the loop notice its deadline when nothing arrives.
            // poll ignores a descriptor of -1, so an unconnected client simply returns nothing
            // once the time is up.
            pollfd p{fd_, POLLIN, 0};
            if (poll(&p, 1, 50) <= 0)
                continue;
            char chunk[65536];
            ssize_t n = recv(fd_, chunk, sizeof chunk, 0);
            // An error counts as a close, as nothing more can be read in either case.
            if (n <= 0)
                closed_ = true;
            else
                buf_.append(chunk, size_t(n));
        }
    }

private:
    int fd_ = -1;
    std::string buf_;
    bool closed_ = false;
};

// ---- the status query, as the browser reads the reply ----------------------

struct Parsed {
    // The values stay text, because Rebuild has to reproduce the reply byte for byte and a number
    // would lose details such as leading zeros.
    std::string version, hostName, hostPort, map, gameType, numPlayers, maxPlayers, gameMode, timeLimit,
        playerScoreLimit, teamScoreLimit, firstBaseComplete;
    struct Player {
        // "second" is the value found under the deaths_ key.
        std::string name, frags, second, ping, team;
    };
    std::vector<Player> players;
};

// The browser's positional reading, step by step.
Parsed ParsePositional(std::string_view t)
{
    Parsed s;
    const size_t n = t.size();
    size_t p = 0;
    // The fixed skips can carry p past the end of a short reply. Checking p <= n first keeps n - p
    // from wrapping and substr from throwing.
    auto at = [&](std::string_view x) { return p <= n && n - p >= x.size() && t.substr(p, x.size()) == x; };
    auto value = [&](std::string& f) {
        while (p < n && t[p] != '\\')
            f += t[p++];
    };
    auto skipKey = [&] {
        while (p < n && t[p] != '\\')
            ++p;
    };
    // The version starts right after the 25 bytes of "\gamename\vandor\gamever\". Keys are stepped
    // over by length and never compared here, so a wrong key shows only later, in Rebuild.
    p = 25;
    value(s.version);
    p += 10;
    // A host name such as "C:\Vandor\Fans" contains backslashes, so it ends at the whole next key
    // and not at the first backslash.
    while (!at("\\hostport\\") && p < n)
        s.hostName += t[p++];
    p += 10;
    value(s.hostPort);
    // Each number is the length of the next key with both its backslashes: "\mapname\" is 9 and
    // "\firstbasecomplete\" is 19. The order must be that of the reply, since nothing else says
    // which value is being read.
    std::pair<size_t, std::string*> steps[] = {{9, &s.map},         {10, &s.gameType},        {12, &s.numPlayers},
                                               {12, &s.maxPlayers}, {10, &s.gameMode},        {11, &s.timeLimit},
                                               {11, &s.playerScoreLimit}, {15, &s.teamScoreLimit},
                                               {19, &s.firstBaseComplete}};
    for (auto& [skip, field] : steps) {
        p += skip;
        value(*field);
    }
    p += 1;
    // Reading stops after 20 players even if more blocks follow, which is why the checks below
    // treat larger servers differently.
    for (int i = 0; i < 20; ++i) {
        if (p >= n || at("final"))
            break;
        Parsed::Player pl;
        skipKey();
        p += 1;
        // Player names may hold backslashes too, as in "Dark\Knight", so only "\frags_" ends one.
        while (!at("\\frags_") && p < n)
            pl.name += t[p++];
        // Each turn starts on a backslash. For "\frags_0\12\deaths_0" it steps over the backslash,
        // the key and the next backslash, reads 12 and stops before "\deaths_0", where the next
        // turn begins.
        for (std::string* f : {&pl.frags, &pl.second, &pl.ping, &pl.team}) {
            p += 1;
            skipKey();
            p += 1;
            value(*f);
        }
        p += 1;
        s.players.push_back(pl);
    }
    return s;
}

// The reply the layout promises for these fields: what the parser read must
// be exactly what was sent.
std::string Rebuild(const Parsed& s)
{
    // Writes the keys out in full and numbers the players from 0. A misspelt key, a different
    // order or a gap in the numbering therefore makes the result differ from the received bytes,
    // although the positional reader would accept it.
    std::string r = "\\gamename\\vandor\\gamever\\" + s.version + "\\hostname\\" + s.hostName + "\\hostport\\" +
                    s.hostPort + "\\mapname\\" + s.map + "\\gametype\\" + s.gameType + "\\numplayers\\" +
                    s.numPlayers + "\\maxplayers\\" + s.maxPlayers + "\\gamemode\\" + s.gameMode + "\\timelimit\\" +
                    s.timeLimit + "\\fraglimit\\" + s.playerScoreLimit + "\\teamfraglimit\\" + s.teamScoreLimit +
                    "\\firstbasecomplete\\" + s.firstBaseComplete + "\\";
    for (size_t i = 0; i < s.players.size(); ++i) {
        std::string k = std::to_string(i);
        const auto& p = s.players[i];
        r += "player_" + k + "\\" + p.name + "\\frags_" + k + "\\" + p.frags + "\\deaths_" + k + "\\" + p.second +
             "\\ping_" + k + "\\" + p.ping + "\\team_" + k + "\\" + p.team + "\\";
    }
    return r + "final\\queryid\\1.1";
}

bool IsNumber(const std::string& s, bool allowMinus = false)
{
    if (s.empty())
        return false;
    // A lone "-" is refused because no digit is left after the sign.
    size_t i = (allowMinus && s[0] == '-') ? 1 : 0;
    return i < s.size() && std::all_of(s.begin() + long(i), s.end(), [](char c) { return c >= '0' && c <= '9'; });
}

// One UDP socket asks all the servers. Replies are told apart by their sender address, which works
// because each game server answers from its own.
class Prober {
public:
    Prober()
    {
        fd_ = socket(AF_INET, SOCK_DGRAM, 0);
        // Asks for 32 MiB. The forcing option needs a privilege on Linux; without it the plain
        // option is used, which the system may limit to less.
        int want = 32 << 20;
        if (setsockopt(fd_, SOL_SOCKET, SO_RCVBUFFORCE, &want, sizeof want) != 0)
            setsockopt(fd_, SOL_SOCKET, SO_RCVBUF, &want, sizeof want);
        // Reads back what was really granted, because the number of open queries must suit that
        // size. A reported 425984 bytes gives a window of 52; very small buffers still get 16 and
        // large ones stop at 4096.
        int got = 0;
        socklen_t len = sizeof got;
        getsockopt(fd_, SOL_SOCKET, SO_RCVBUF, &got, &len);
        window_ = std::clamp(got / 8192, 16, 4096);  // a reply takes a few KB of buffer
        sockaddr_in sa{};
        sa.sin_family = AF_INET;
        sa.sin_addr.s_addr = htonl(0x7F000001);
        // Port 0 lets the system choose a free port, so several probers can exist side by side.
        bind(fd_, reinterpret_cast<sockaddr*>(&sa), sizeof sa);
    }
    ~Prober() { close(fd_); }
    int window() const { return window_; }

    void Send(const std::string& address, uint16_t port, std::string_view query = "\\status\\")
    {
        sockaddr_in sa{};
        sa.sin_family = AF_INET;
        sa.sin_port = htons(port);
        inet_pton(AF_INET, address.c_str(), &sa.sin_addr);
        // The result is not looked at: a query that could not be sent shows up as a missing reply.
        sendto(fd_, query.data(), query.size(), 0, reinterpret_cast<sockaddr*>(&sa), sizeof sa);
    }

    // Queries every address (keeping at most window() unanswered at once)
    // and collects the first reply of each sender. Stops when all
    // answered, or when nothing arrived for quietMs.
    std::map<std::string, std::string> Query(const std::vector<std::string>& addresses, uint16_t port, int quietMs)
    {
        std::map<std::string, std::string> replies;
        size_t sent = 0;
        size_t received = 0;
        auto lastProgress = Clock::now();
        // The inner loop fills the window before each wait. received can exceed the number of
        // different servers when one answers twice, and taking the smaller of it and sent keeps
        // the unsigned difference from wrapping.
        while (replies.size() < addresses.size()) {
            // Silent servers never answer: count time, not replies, against them.
            while (sent < addresses.size() && sent - std::min(sent, received) < size_t(window_))
                Send(addresses[sent++], port);
            pollfd p{fd_, POLLIN, 0};
            if (poll(&p, 1, 20) > 0) {
                char buf[4096];
                sockaddr_in from{};
                socklen_t len = sizeof from;
                ssize_t n;
                // Empties the socket buffer without blocking before more queries go out, which
                // keeps the buffer from overflowing during large runs.
                while ((n = recvfrom(fd_, buf, sizeof buf, MSG_DONTWAIT, reinterpret_cast<sockaddr*>(&from), &len)) >
                       0) {
                    char text[INET_ADDRSTRLEN];
                    inet_ntop(AF_INET, &from.sin_addr, text, sizeof text);
                    // emplace keeps the first reply of a sender and ignores later ones, but
                    // received counts them all.
                    replies.emplace(text, std::string(buf, size_t(n)));
                    ++received;
                    lastProgress = Clock::now();
                    // recvfrom overwrites len with the size of the address it stored, so it is set
                    // again for the next call.
                    len = sizeof from;
                }
            } else if (MsSince(lastProgress) > quietMs) {
                if (sent == addresses.size())
                    break;
                // With a window of 16 and 16 silent servers at the front, nothing further would be
                // sent. After quietMs their slots count as free and the remaining addresses get
                // their turn.
                received = sent;  // the window is held by servers that do not answer
                lastProgress = Clock::now();
            }
        }
        return replies;
    }

private:
    int fd_ = -1;
    int window_ = 16;
};

std::string ExpectedAddress(size_t index)
{
    // 127.0.0.2 onwards, the last byte running 1..254.
    uint32_t a = 0x7F000002;
    for (size_t i = 0; i < index; ++i) {
        ++a;
        while ((a & 0xFF) == 0 || (a & 0xFF) == 0xFF)
            ++a;
    }
    char buf[16];
    std::snprintf(buf, sizeof buf, "%u.%u.%u.%u", a >> 24, (a >> 16) & 0xFF, (a >> 8) & 0xFF, a & 0xFF);
    return buf;
}

// Checks one reply against the server's announcement; returns the parse.
Parsed CheckReply(const Listed& l, const std::string& reply)
{
    // The checks are EXPECTs, so one bad reply is reported in full and the caller still gets a
    // parse to count with.
    Parsed s = ParsePositional(reply);
    EXPECT_TRUE(reply.size() <= 2048) << Printf("%s: reply of %zu bytes", l.address.c_str(), reply.size());
    EXPECT_TRUE(reply.compare(0, 25, "\\gamename\\vandor\\gamever\\") == 0) << Printf("%s: head", l.address.c_str());
    EXPECT_TRUE(s.hostPort == l.port) << Printf("%s: hostport %s, announced %s", l.address.c_str(), s.hostPort.c_str(),
          l.port.c_str());
    EXPECT_TRUE(IsNumber(s.numPlayers) && IsNumber(s.maxPlayers) && std::atoi(s.numPlayers.c_str()) <= 25 &&
              std::atoi(s.numPlayers.c_str()) <= std::atoi(s.maxPlayers.c_str())) << Printf("%s: players %s/%s", l.address.c_str(), s.numPlayers.c_str(), s.maxPlayers.c_str());
    EXPECT_TRUE(IsNumber(s.timeLimit) && IsNumber(s.playerScoreLimit) && IsNumber(s.teamScoreLimit) &&
              IsNumber(s.firstBaseComplete)) << Printf("%s: limits", l.address.c_str());
    static const std::set<std::string> modes{"openplaying", "closedplaying", "openwaiting", "closedwaiting"};
    EXPECT_TRUE(modes.count(s.gameMode) == 1) << Printf("%s: mode %s", l.address.c_str(), s.gameMode.c_str());
    EXPECT_TRUE(!s.version.empty() && !s.map.empty() && !s.gameType.empty() && !s.hostName.empty()) << Printf("%s: empty field",
          l.address.c_str());
    size_t count = size_t(std::atoi(s.numPlayers.c_str()));
    // numplayers is the server's own count while the parser stops at 20, so a server with 23
    // players must yield 20 blocks.
    EXPECT_TRUE(s.players.size() == std::min<size_t>(count, 20)) << Printf("%s: %zu player blocks read, %zu players",
          l.address.c_str(), s.players.size(), count);
    for (const auto& p : s.players) {
        EXPECT_TRUE(!p.name.empty() && IsNumber(p.frags, true) && IsNumber(p.second) && IsNumber(p.ping) &&
                  IsNumber(p.team)) << Printf("%s: player %s", l.address.c_str(), p.name.c_str());
    }
    // Up to 20 players the whole reply can be rebuilt and compared. Above that the parse lacks the
    // later blocks, so the 17 bytes of "final\queryid\1.1" are cut from the rebuilt text and only
    // the part before them must match.
    if (count <= 20) {
        EXPECT_EQ(Rebuild(s), reply) << l.address << ": the reply does not follow the layout";
    } else {
        const std::string head = Rebuild(s).substr(0, Rebuild(s).size() - 17);
        EXPECT_EQ(reply.substr(0, head.size()), head) << l.address << ": the first 20 blocks do not follow the layout";
    }
    return s;
}

// Accepts nothing but listings, so it suits worlds started with --static. If the list stays short
// until the time is up, the count check at the end fails.
std::vector<Listed> ReadList(GlobalClient& c, size_t count)
{
    std::vector<Listed> list;
    for (auto& m : c.Read(count, 20000)) {
        EXPECT_TRUE(m.type == '0') << Printf("type %d in the initial list", m.type);
        auto l = DecodeListed(m.payload);
        EXPECT_TRUE(l.has_value()) << Printf("bad listing %s", m.payload.c_str());
        if (l)
            list.push_back(*l);
    }
    EXPECT_TRUE(list.size() == count) << Printf("listed %zu of %zu servers", list.size(), count);
    return list;
}

// ---- the tests ---------------------------------------------------------------

TEST(DevnetBasic, RefusesBadCommandLines)
{
    const std::vector<std::vector<std::string>> bad = {
        {"--bind", "10.0.0.1"},         {"--bind", "0.0.0.0"},       {"--bind", "192.168.1.1"},
        {"--bind", "127.0.0.01"},       {"--first-address", "10.0.0.2"}, {"--first-address", "127.0.0.255"},
        {"--servers", "many"},          {"--servers", "-1"},          {"--change-rate", "fast"},
        {"--global-port", "70000"},     {"--nonsense"},               {"--seed"},
        {"--loss-percent", "91"},       {"--path-delay-ms", "soon"},  {"--path-jitter-ms", "-5"},
    };
    for (auto args : bad) {
        std::string shown = args[0] + (args.size() > 1 ? " " + args[1] : "");
        // Port 0 keeps a wrongly accepted command line from failing, or seeming to be refused,
        // just because a fixed port is taken. Exit status 2 is what main returns for options it
        // cannot use.
        args.insert(args.end(), {"--global-port", "0", "--query-port", "0"});
        EXPECT_EQ(ExitStatus(args), 2) << shown << " was accepted";
    }
    EXPECT_EQ(ExitStatus({"--help"}), 0) << "--help";
}

TEST(DevnetBasic, StaticWorldListsAndAnswersAsTheBrowserReads)
{
    // These must agree with the --servers and --silent arguments below, which are given as text.
    const size_t kServers = 300, kSilent = 3;
    Running net = Start({"--servers", "300", "--seed", "42", "--static", "--silent", "3", "--reply-delay-ms",
                              "25", "--max-clients", "2", "--global-port", "0", "--query-port", "0", "--quiet"});
    ASSERT_TRUE(net.globalPort && net.queryPort) << "not started";

    // Both stay connected for the rest of the test and so use up --max-clients 2, which the third
    // connection relies on.
    GlobalClient a(net.globalPort), b(net.globalPort);
    auto listA = ReadList(a, kServers);
    auto listB = ReadList(b, kServers);
    // a has by now been idle while b was read, but Leftover sees only what a itself received
    // during its own reading.
    EXPECT_TRUE(a.Leftover() == 0) << "bytes after the list";
    std::set<int> ids;
    for (size_t i = 0; i < listA.size(); ++i) {
        ids.insert(listA[i].id);
        EXPECT_TRUE(listA[i].address == ExpectedAddress(i)) << Printf("server %zu at %s", i, listA[i].address.c_str());
        EXPECT_TRUE(IsNumber(listA[i].port)) << Printf("port %s", listA[i].port.c_str());
        // A short second list was already reported by ReadList, so missing entries are passed over
        // here instead of being read out of range.
        EXPECT_TRUE(i >= listB.size() || (listB[i].id == listA[i].id && listB[i].address == listA[i].address &&
                                    listB[i].port == listA[i].port)) << Printf("the two clients got different lists at %zu", i);
    }
    EXPECT_TRUE(ids.size() == kServers) << "ids not unique";

    GlobalClient third(net.globalPort);  // over --max-clients
    auto none = third.Read(1, 5000);
    EXPECT_TRUE(none.empty() && third.closed()) << "a third client was served";

    Prober probe;
    std::vector<std::string> addresses;
    for (auto& l : listA)
        addresses.push_back(l.address);
    // The 300 ms of quiet must be longer than the slowest reply, here 25 ms plus 2 ms of noise.
    // The three silent servers make the query end by this limit and not by a full count, leaving
    // 297 replies.
    auto replies = probe.Query(addresses, net.queryPort, 300);
    EXPECT_TRUE(replies.size() == kServers - kSilent) << Printf("%zu of %zu servers answered", replies.size(), kServers);

    // Counts the kinds of reply that exercise the special cases of the parser, such as backslashes
    // in names, empty servers and more than 20 players.
    size_t slashedHosts = 0, slashedPlayers = 0, open = 0, closed = 0, empty = 0, crowded = 0;
    std::set<std::string> ports;
    for (auto& l : listA) {
        auto it = replies.find(l.address);
        if (it == replies.end())
            continue;
        Parsed s = CheckReply(l, it->second);
        slashedHosts += s.hostName.find('\\') != std::string::npos;
        for (auto& p : s.players)
            slashedPlayers += p.name.find('\\') != std::string::npos;
        (s.gameMode == "openplaying" ? open : closed) += 1;
        empty += s.players.empty();
        crowded += std::atoi(s.numPlayers.c_str()) > 20;
        ports.insert(l.port);
    }
    std::fprintf(stderr, "static: %zu replies; %zu host names and %zu player names with a backslash; %zu open, %zu "
                         "other modes; %zu empty, %zu with more than 20 players; %zu game ports\n",
                 replies.size(), slashedHosts, slashedPlayers, open, closed, empty, crowded, ports.size());
    // These hold for seed 42. A change to the tables or to the order of draws in World gives
    // another population and can make this fail without any fault in the replies.
    EXPECT_TRUE(slashedHosts > 0 && slashedPlayers > 0 && open > 0 && closed > 0 && empty > 0 && crowded > 0 &&
              ports.size() > 1) << "the population lacks variety";

    // No answer for an address without a server, nor for another query.
    auto stray = probe.Query({"127.0.200.200"}, net.queryPort, 300);
    EXPECT_TRUE(stray.empty()) << "an address without a server answered";
    std::string first = listA[0].address;
    probe.Send(first, net.queryPort, "\\info\\");
    probe.Send(first, net.queryPort, "\\status\\x");
    auto wrong = probe.Query({}, net.queryPort, 300);
    EXPECT_TRUE(wrong.empty()) << "answered a query that is not \\status\\";

    // A static world answers the same twice.
    auto again = probe.Query({listA[1].address}, net.queryPort, 1000);
    // The second server may be one of the silent ones, and then there is no earlier reply to
    // compare with.
    if (replies.count(listA[1].address)) {
        EXPECT_EQ(again[listA[1].address], replies[listA[1].address]) << "a static server changed";
    }
    Stop(net);
}

TEST(DevnetBasic, ChangingWorldTellsEveryChange)
{
    Running net = Start({"--servers", "200", "--seed", "7", "--change-rate", "300", "--global-port", "0",
                              "--query-port", "0", "--quiet"});
    ASSERT_TRUE(net.globalPort && net.queryPort) << "not started";
    GlobalClient c(net.globalPort);
    // The test's own picture of the world, built only from the messages. Each new message is
    // checked against it before it is applied.
    std::map<int, Listed> live;
    // The list, and whatever has changed meanwhile.
    auto first = c.Read(200, 20000);
    EXPECT_TRUE(first.size() == 200) << Printf("only %zu messages", first.size());
    size_t changes = 0, removals = 0, additions = 0;
    std::vector<int> changed, removed, added;
    // Removed addresses stay in this set. World reuses a freed address only when its range is
    // exhausted, which 200 servers do not come near, so a repeat is an error.
    std::set<std::string> everUsed;
    // initial only keeps the first listings from counting as additions. Changes and removals count
    // in either case, since drift may already be running while the list is read.
    auto apply = [&](const Message& m, bool initial) {
        if (m.type == '0') {
            auto l = DecodeListed(m.payload);
            EXPECT_TRUE(l && !live.count(l->id)) << Printf("listing of a known id: %s", m.payload.c_str());
            if (!l)
                return;
            EXPECT_TRUE(!everUsed.count(l->address)) << Printf("address %s given twice", l->address.c_str());
            everUsed.insert(l->address);
            live[l->id] = *l;
            if (!initial) {
                ++additions;
                added.push_back(l->id);
            }
        } else if (m.type == '1' || m.type == '2') {
            int id = std::atoi(m.payload.c_str());
            EXPECT_TRUE(IsNumber(m.payload) && live.count(id)) << Printf("type %c for unknown id %s", m.type, m.payload.c_str());
            if (m.type == '1') {
                ++changes;
                changed.push_back(id);
            } else {
                ++removals;
                removed.push_back(id);
                live.erase(id);
            }
        } else {
            ADD_FAILURE() << "message type " << int(m.type);
        }
    };
    for (auto& m : first)
        apply(m, true);

    Prober probe;
    std::vector<std::string> addresses;
    std::map<std::string, int> idOf;
    for (auto& [id, l] : live) {
        addresses.push_back(l.address);
        idOf[l.address] = id;
    }
    // Drift goes on during the query, so a server may be gone before it is asked. The number of
    // replies is therefore not checked, only their content.
    auto before = probe.Query(addresses, net.queryPort, 300);
    for (auto& [addr, reply] : before)
        CheckReply(live.count(idOf[addr]) ? live[idOf[addr]] : Listed{0, addr, ""}, reply);

    // Changes already on their way were made before those replies; only
    // the ones after them can be compared with them.
    for (auto& m : c.Read(1000000, 100))
        apply(m, false);
    // Only the list of ids to compare is emptied; the running totals, and the added and removed
    // ids, are kept.
    changed.clear();

    auto start = Clock::now();
    // Reads one message at a time so that the loop ends as soon as all three goals are met. About
    // 8 steps in 100 are removals and as many additions, so three of each take some 38 steps on
    // average.
    while ((changed.size() < 30 || removals < 3 || additions < 3) && MsSince(start) < 15000)
        for (auto& m : c.Read(1, 200))
            apply(m, false);
    std::fprintf(stderr, "changing: %zu changes, %zu removals, %zu additions\n", changes, removals, additions);
    EXPECT_TRUE(changed.size() >= 30 && removals >= 3 && additions >= 3) << "too few changes";

    // A changed server answers with a changed status.
    size_t compared = 0;
    // Five comparisons are enough. Servers removed in the meantime, or without a reply in the
    // first round, have nothing to compare and are passed over.
    for (int id : changed) {
        if (compared >= 5 || !live.count(id) || !before.count(live[id].address))
            continue;
        auto now = probe.Query({live[id].address}, net.queryPort, 300);
        if (!now.count(live[id].address))
            continue;  // removed since
        CheckReply(live[id], now[live[id].address]);
        EXPECT_TRUE(now[live[id].address] != before[live[id].address]) << Printf("server %d changed but answers the same", id);
        ++compared;
    }
    EXPECT_TRUE(compared > 0) << "no changed server could be compared";

    // A new server answers at once; a removed one is gone.
    for (int id : added) {
        // One that has already been removed again cannot answer; the first that is still live
        // settles the question.
        if (!live.count(id))
            continue;
        auto r = probe.Query({live[id].address}, net.queryPort, 1000);
        EXPECT_TRUE(r.size() == 1) << Printf("new server %d does not answer", id);
        if (r.size() == 1)
            CheckReply(live[id], r.begin()->second);
        break;
    }
    for (int id : removed) {
        // live has already forgotten the removed server, so its address is looked up in the first
        // messages. Servers that were both added and removed later are not found there and are
        // skipped.
        auto it = std::find_if(first.begin(), first.end(), [&](const Message& m) {
            auto l = DecodeListed(m.payload);
            return l && l->id == id;
        });
        if (it == first.end())
            continue;
        auto r = probe.Query({DecodeListed(it->payload)->address}, net.queryPort, 300);
        EXPECT_TRUE(r.empty()) << Printf("removed server %d still answers", id);
        break;
    }

    // A client that comes later gets the list as it is now, then the changes.
    GlobalClient late(net.globalPort);
    // The wanted number is out of reach, so this reads for the full 1.5 seconds and collects the
    // list as well as the changes after it.
    auto lateList = late.Read(1000000, 1500);
    size_t listedLate = 0;
    std::set<int> lateIds;
    for (auto& m : lateList)
        if (m.type == '0' && DecodeListed(m.payload)) {
            ++listedLate;
            lateIds.insert(DecodeListed(m.payload)->id);
        }
    // Drift pulls the count back above 221 and below 179, and additions during the reading come on
    // top, so 150 to 260 leaves room on both sides. Equal numbers of ids and listings mean that no
    // server was listed twice.
    EXPECT_TRUE(listedLate >= 150 && listedLate <= 260 && lateIds.size() == listedLate) << Printf("late client listed %zu",
          listedLate);
    // Messages beyond the listings are changes or removals, which shows that the late client
    // follows the drift too.
    EXPECT_TRUE(lateList.size() > listedLate) << "the late client got no changes";
    Stop(net);
}

TEST(DevnetBulk, FiftyThousandServersListedAndAnswered)
{
    const size_t kServers = 50000;
    Running net = Start({"--servers", "50000", "--static", "--seed", "3", "--global-port", "0", "--query-port",
                              "0", "--quiet"});
    ASSERT_TRUE(net.globalPort && net.queryPort) << "not started";
    auto t0 = Clock::now();
    // All three connect before any is read, so the lists for b and c have to wait while a takes
    // its own.
    GlobalClient a(net.globalPort), b(net.globalPort), c(net.globalPort);
    auto list = ReadList(a, kServers);
    long long listMs = MsSince(t0);
    auto listB = ReadList(b, kServers);
    auto listC = ReadList(c, kServers);
    long long threeMs = MsSince(t0);

    Prober probe;
    std::vector<std::string> addresses;
    for (auto& l : list)
        addresses.push_back(l.address);
    auto t1 = Clock::now();
    // No server is silent here, so the query normally ends with the last reply; the 2 seconds
    // matter only if some are missing.
    auto replies = probe.Query(addresses, net.queryPort, 2000);
    long long queryMs = MsSince(t1);
    EXPECT_TRUE(replies.size() == kServers) << Printf("%zu of %zu servers answered", replies.size(), kServers);
    size_t bytes = 0;
    for (auto& l : list) {
        auto it = replies.find(l.address);
        if (it == replies.end())
            continue;
        bytes += it->second.size();
        // Comparing the port ties the reply to the right announcement. It comes after the version
        // and the host name, so it also shows that the reader kept its place.
        Parsed s = ParsePositional(it->second);
        EXPECT_TRUE(s.hostPort == l.port) << Printf("%s: hostport", l.address.c_str());
    }
    std::fprintf(stderr,
                 "bulk: list of %zu servers in %lld ms (three clients: %lld ms); %zu replies (%zu bytes) in %lld ms, "
                 "window %d\n",
                 list.size(), listMs, threeMs, replies.size(), bytes, queryMs, probe.window());
    Stop(net);
}

}  // namespace

// Usage: devnet_selftest PATH_TO_QUENLO_DEVNET [GoogleTest options]
int main(int argc, char** argv)
{
    ::testing::InitGoogleTest(&argc, argv);
    // InitGoogleTest has removed its own options by now, so just the program path may be left.
    if (argc != 2) {
        std::fprintf(stderr, "usage: devnet_selftest PATH_TO_QUENLO_DEVNET [--gtest_filter=...]\n");
        return 2;
    }
    signal(SIGPIPE, SIG_IGN);
    // Must be set before the tests run, as each of them starts this program.
    g_devnet = argv[1];
    return RUN_ALL_TESTS();
}

// Tests register themselves before main is entered, so this one runs although it is defined below
// main.
TEST(DevnetBasic, SilentServersFirstDelayedRepliesAndLoss)
{
    Running net = Start({"--servers", "40", "--seed", "5", "--static", "--silent", "10", "--silent-first",
                         "--path-delay-ms", "60", "--path-jitter-ms", "10", "--global-port", "0", "--query-port", "0",
                         "--quiet"});
    ASSERT_TRUE(net.globalPort && net.queryPort) << "not started";
    GlobalClient client(net.globalPort);
    auto list = ReadList(client, 40);
    ASSERT_TRUE(list.size() == 40) << list.size() << " listed";
    std::vector<std::string> addresses;
    for (auto& l : list)
        addresses.push_back(l.address);
    // The ten silent servers come first in the list, but the window is at least 16, so the others
    // are still asked without waiting for a quiet spell.
    Prober probe;
    const auto start = Clock::now();
    // The longest path delay is 60 + 10 = 70 ms, well within the 300 ms of quiet, so the 30
    // servers that do answer are not cut off.
    auto replies = probe.Query(addresses, net.queryPort, 300);
    EXPECT_TRUE(replies.size() == 30) << replies.size() << " answered";
    for (size_t i = 0; i < list.size(); ++i)
        EXPECT_TRUE(replies.count(list[i].address) == (i >= 10 ? 1u : 0u)) << "server " << i;
    // Every reply waited 50 ms at least.
    EXPECT_TRUE(MsSince(start) >= 50) << MsSince(start) << " ms";

    Running lossy = Start({"--servers", "400", "--seed", "5", "--static", "--loss-percent", "50", "--global-port", "0",
                           "--query-port", "0", "--quiet"});
    ASSERT_TRUE(lossy.globalPort && lossy.queryPort) << "not started";
    GlobalClient second(lossy.globalPort);
    addresses.clear();
    for (auto& l : ReadList(second, 400))
        addresses.push_back(l.address);
    // A new socket is needed because both programs use the same 127.x.y.z addresses, and a late
    // reply from the first would look like one from the second.
    Prober probe2;
    // Half the queries and half the replies lost: a quarter answer.
    const size_t answered = probe2.Query(addresses, lossy.queryPort, 300).size();
    // About 400 * 0.5 * 0.5 = 100 answers are expected. The losses are seeded afresh in every run,
    // whatever --seed says, so the range is wide: the usual spread is about 9, and 50 to 150 is
    // more than five times that either way.
    EXPECT_TRUE(answered >= 50 && answered <= 150) << answered << " of 400 answered";
}

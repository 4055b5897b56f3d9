// The chat link end to end under a flood: the real main window, shown,
// registers with a fake chat server on loopback, which makes it join
// "#flood" and then writes N channel messages as fast as the socket takes
// them, followed by "PING :flood-end". Measured from the first flood byte
// written to the "PONG :flood-end" read back by the server:
//   - lines per second end to end;
//   - time per line over each tenth of the flood, from the line count of
//     the page's view sampled around every read of the chat socket (server
//     side write times are useless: the socket buffers hide the program);
//   - memory per line (resident set growth over the flood);
//   - where the GUI thread's time goes: the chat socket handler (read,
//     line splitting, dispatch, line store), the view's paint handler, the
//     other wx handlers, and the rest (CallAfter calls such as the view's
//     scroll to the end, the GTK/GLib loop, waiting);
//   - how long the loop was kept from running (longest gap of a 1 ms timer)
//     and how often the view painted during the flood.
//
// Without arguments it runs 100,000 and 1,000,000 lines, and 100,000 lines
// with "Log Chat" on and with a blocked log, each in a fresh process so that memory figures do not
// share a heap; "bench_chat_flood N" runs one flood of N lines ("--logged"
// with the channel logged, after which the log is checked to hold every
// line in order; "--blocked-log" logged with a file where the log folder
// belongs, so that nothing can be logged; "--window" also prints the
// flood's time range for a profiler's time filter). Under callgrind (--instr-atstart=no) only the
// flood itself is instrumented.
#include <arpa/inet.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <unistd.h>

#include <wx/app.h>
#include <wx/evtloop.h>
#include <wx/init.h>
#include <wx/log.h>
#include <wx/timer.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "app/VandorClientFrm.h"
#include "base/ServerEndpoints.h"
#include "base/UserSettings.h"
#include "chat/ChatSession.h"
#include "chatui/ChannelPage.h"
#include "chatui/ChatCtrl.h"
#include "chatui/ChatLog.h"
#include "chatui/FormatCodes.h"
#include "chatui/WxChatView.h"

#include "bench/common/BenchApp.h"
#include "bench/common/BenchLoop.h"
#include "tests/common/LoopbackPort.h"

// Callgrind's client requests when its header is there (valgrind installed);
// without it the bench builds the same and only loses the narrowed
// instrumentation window.
#if __has_include(<valgrind/callgrind.h>)
#include <valgrind/callgrind.h>
#else
#define CALLGRIND_START_INSTRUMENTATION ((void)0)
#define CALLGRIND_STOP_INSTRUMENTATION ((void)0)
#endif


namespace {

using bench::Clock;
using bench::Seconds;

using bench::RssBytes;

double ThreadCpuSeconds()
{
    rusage u{};
    getrusage(RUSAGE_THREAD, &u);
    return u.ru_utime.tv_sec + u.ru_stime.tv_sec + (u.ru_utime.tv_usec + u.ru_stime.tv_usec) / 1e6;
}

// --- the flood ---

struct Rng {
    uint64_t s;
    uint32_t Next()
    {
        s ^= s << 13;
        s ^= s >> 7;
        s ^= s << 17;
        return static_cast<uint32_t>(s >> 11);
    }
    size_t Below(size_t n) { return Next() % n; }
};

const char* const kWords[] = {
    "hey",     "anyone",  "up",      "for",    "a",       "match",   "on",      "the",     "new",
    "map",     "gg",      "wp",      "server", "3",       "lags",    "again",   "who",     "has",
    "key",     "to",      "red",     "base",   "lol",     "brb",     "need",    "one",     "more",
    "player",  "team",    "blue",    "is",     "camping", "bridge",  "patch",   "notes",   "are",
    "out",     "i",       "think",   "ping",   "was",     "fine",    "until",   "round",   "two",
    "nice",    "shot",    "mate",    "that",   "rocket",  "jump",    "at",      "tower",   "how",
    "do",      "you",     "bind",    "voice",  "chat",    "clan",    "war",     "tonight", "9pm",
    "CET",     "can't",   "join",    "full",   "try",     "EU-2",    "instead", "thanks",  "welcome",
    "back",    "ok",      "ready?",  "go",     "wait",    "reload",  "heal",    "me",      "flag",
    "dropped", "behind",  "wall",    "left",   "right",   "score",   "15:12",   "close",   "game",
};

const char* const kNicks[] = {"Mira",   "tank42",  "grimReaper", "lee",    "Sol",    "bob_the_builder",
                              "Zed",    "xX_ace", "Kestrel",    "noob99", "Vex",    "Orrin",
                              "pumpkn", "Ilsa",   "D4nte",      "yuki",   "Brakk",  "sparrow",
                              "Tomas",  "Quill",  "hexed",      "Rune",   "moth",   "Ferrum"};

// A chat text of 40 to 120 bytes; with codes, one word coloured (with or
// without a background), one bold and one underlined. `plain` gets the text
// as a log holds it: the written pieces, without the codes.
std::string FloodText(Rng& rng, bool codes, std::string& plain)
{
    const size_t target = 40 + rng.Below(81);
    const size_t words = sizeof kWords / sizeof kWords[0];
    std::string t;
    for (int w = 0; t.size() < target; ++w) {
        if (!t.empty())
            t += ' ';
        const char* word = kWords[rng.Below(words)];
        if (codes && w == 1) {
            char colour[8];
            const int fg = static_cast<int>(rng.Below(16));
            if (rng.Below(2))
                std::snprintf(colour, sizeof colour, "\x03%d,%d", fg, static_cast<int>(rng.Below(16)));
            else
                std::snprintf(colour, sizeof colour, "\x03%d", fg);
            t.append(colour).append(word).append("\x03");
        } else if (codes && w == 3) {
            t.append("\x02").append(word).append("\x02");
        } else if (codes && w == 5) {
            t.append("\x1F").append(word).append("\x1F");
        } else {
            t.append(word);
        }
    }
    if (t.size() > 120)
        t.resize(120);
    plain.clear();
    for (const FormatPiece& piece : ReadFormatCodes(t, kChannelResetCode))
        plain.append(piece.text);
    return t;
}

struct Flood {
    std::string bytes;
    size_t textBytes = 0;
    std::vector<std::string> logged;  // "<nick> text" of every line, as logged
};

Flood MakeFlood(size_t n, bool logged)
{
    Flood f;
    f.bytes.reserve(n * 112);
    Rng rng{0x9E3779B97F4A7C15ull};
    const size_t nicks = sizeof kNicks / sizeof kNicks[0];
    for (size_t i = 0; i < n; ++i) {
        const size_t who = rng.Below(nicks);
        std::string plain;
        const std::string text = FloodText(rng, i % 3 == 0, plain);
        f.textBytes += text.size();
        if (logged)
            f.logged.push_back(std::string("<") + kNicks[who] + "> " + plain);
        char prefix[96];
        std::snprintf(prefix, sizeof prefix, ":%s!~%s@10.%zu.%zu.%zu PRIVMSG #flood :", kNicks[who], kNicks[who],
                      who, who * 7 % 256, who * 13 % 256);
        f.bytes.append(prefix).append(text).append("\r\n");
    }
    return f;
}

// --- the fake chat server ---

// One connection: registration, welcome, the JOIN, then (once told the page
// is there) the flood, the PING and the wait for its PONG. Plain blocking
// POSIX sockets in a thread of its own; every wait is bounded.
class FloodServer {
public:
    enum State { Listening, Joined, Flooding, Done, Failed };

    explicit FloodServer(const Flood& flood) : flood_(flood)
    {
        listen_ = ::socket(AF_INET, SOCK_STREAM, 0);
        port_ = testkit::BindLoopback(listen_);
        if (port_ == 0 || ::listen(listen_, 1) != 0) {
            Fail("cannot listen on loopback");
            return;
        }
        thread_ = std::thread([this] { Run(); });
    }
    ~FloodServer()
    {
        abort_ = true;
        if (conn_ >= 0)
            ::shutdown(conn_, SHUT_RDWR);
        if (thread_.joinable())
            thread_.join();
        if (conn_ >= 0)
            ::close(conn_);
        if (listen_ >= 0)
            ::close(listen_);
    }

    uint16_t Port() const { return port_; }
    State GetState() const { return state_; }
    const std::string& Error() const { return error_; }
    Clock::time_point FloodStart() const { return floodStart_; }
    Clock::time_point PongSeen() const { return pongSeen_; }
    double WriteSeconds() const { return Seconds(floodWritten_ - floodStart_); }
    double CpuSeconds() const { return cpu_; }

    void StartFlood()
    {
        std::lock_guard<std::mutex> lock(mutex_);
        go_ = true;
        cv_.notify_all();
    }

private:
    void Fail(const std::string& why)
    {
        if (error_.empty())
            error_ = why;
        state_ = Failed;
    }

    bool WaitReadable(int fd, Clock::time_point deadline)
    {
        while (!abort_) {
            if (Clock::now() > deadline)
                return false;
            pollfd p{fd, POLLIN, 0};
            if (::poll(&p, 1, 100) > 0)
                return true;
        }
        return false;
    }

    // Reads until `text` has arrived on the connection.
    bool ReadUntil(const std::string& text, std::chrono::seconds limit)
    {
        const Clock::time_point deadline = Clock::now() + limit;
        while (received_.find(text) == std::string::npos) {
            if (!WaitReadable(conn_, deadline))
                return false;
            char buf[4096];
            const ssize_t n = ::recv(conn_, buf, sizeof buf, 0);
            if (n <= 0)
                return false;
            received_.append(buf, static_cast<size_t>(n));
        }
        return true;
    }

    bool WriteAll(const char* data, size_t size)
    {
        while (size > 0 && !abort_) {
            const ssize_t n = ::send(conn_, data, size, MSG_NOSIGNAL);
            if (n <= 0)
                return false;
            data += n;
            size -= static_cast<size_t>(n);
        }
        return size == 0;
    }

    void Run()
    {
        if (!WaitReadable(listen_, Clock::now() + std::chrono::seconds(60)))
            return Fail("the program did not connect");
        conn_ = ::accept(listen_, nullptr, nullptr);
        if (conn_ < 0)
            return Fail("accept failed");
        // A stalled reader must not hang the bench: writes give up after 60 s.
        timeval tv{60, 0};
        ::setsockopt(conn_, SOL_SOCKET, SO_SNDTIMEO, &tv, sizeof tv);

        if (!ReadUntil("NICK ", std::chrono::seconds(60)) || !ReadUntil("USER ", std::chrono::seconds(60)) ||
            received_.find("\r\n", received_.find("USER ")) == std::string::npos)
            return Fail("no registration");
        const std::string hello = ":srv 001 ann :Welcome\r\n:ann!u@h JOIN :#flood\r\n";
        if (!WriteAll(hello.data(), hello.size()))
            return Fail("welcome not written");
        state_ = Joined;

        {
            std::unique_lock<std::mutex> lock(mutex_);
            if (!cv_.wait_for(lock, std::chrono::seconds(120), [this] { return go_ || abort_.load(); }) || abort_)
                return Fail("the page never opened");
        }
        received_.clear();
        const double cpu0 = ThreadCpuSeconds();
        floodStart_ = Clock::now();
        state_ = Flooding;
        if (!WriteAll(flood_.bytes.data(), flood_.bytes.size()))
            return Fail("flood not written");
        floodWritten_ = Clock::now();
        const std::string ping = "PING :flood-end\r\n";
        if (!WriteAll(ping.data(), ping.size()))
            return Fail("PING not written");
        if (!ReadUntil("PONG :flood-end\r\n", std::chrono::seconds(300)))
            return Fail("no PONG");
        pongSeen_ = Clock::now();
        cpu_ = ThreadCpuSeconds() - cpu0;
        state_ = Done;
    }

    const Flood& flood_;
    int listen_ = -1;
    int conn_ = -1;
    uint16_t port_ = 0;
    std::thread thread_;
    std::atomic<State> state_{Listening};
    std::atomic<bool> abort_{false};
    std::string error_;
    std::string received_;
    std::mutex mutex_;
    std::condition_variable cv_;
    bool go_ = false;
    Clock::time_point floodStart_, floodWritten_, pongSeen_;
    double cpu_ = 0;
};

// --- the GUI thread's time, by event handler ---

struct Sample {
    Clock::time_point at;
    size_t lines;
};

// CallAfter calls do not pass through the handler hook: they count as
// outside handlers, like the GTK/GLib loop itself.
enum Kind { kChatInput, kViewPaint, kOtherPaint, kIdle, kTimer, kOther, kKinds };
const char* const kKindNames[] = {"chat input", "view paint", "other paint", "idle", "timer", "other"};

struct HandlerTimes {
    bool on = false;
    Clock::duration time[kKinds]{};
    long calls[kKinds]{};
    ChatCtrl* view = nullptr;
    std::vector<Sample> samples;  // view line count around every chat read
    long viewPaints = 0;
    long maxBehind = 0, sumBehind = 0;
    Clock::time_point lastViewPaint{};
};

class BenchApp : public bench::BenchApp {
public:
    // Every wx event handler call passes here: time them by kind, outermost
    // call only, and sample the view's line count around each chat read.
    void CallEventHandler(wxEvtHandler* handler, wxEventFunctor& functor, wxEvent& event) const override
    {
        HandlerTimes& t = times;
        if (!t.on || depth_ > 0) {
            wxApp::CallEventHandler(handler, functor, event);
            if (t.view && event.GetEventType() == wxEVT_PAINT && event.GetEventObject() == t.view && depth_ == 0)
                t.lastViewPaint = Clock::now();
            return;
        }
        const wxEventType type = event.GetEventType();
        Kind kind = kOther;
        if (type == wxEVT_SOCKET && event.GetId() == WxChatView::kSocketId)
            kind = kChatInput;
        else if (type == wxEVT_PAINT)
            kind = t.view && event.GetEventObject() == t.view ? kViewPaint : kOtherPaint;
        else if (type == wxEVT_IDLE)
            kind = kIdle;
        else if (type == wxEVT_TIMER)
            kind = kTimer;
        const Clock::time_point a = Clock::now();
        if (kind == kChatInput && t.view)
            t.samples.push_back({a, t.view->Store().LineCount()});
        ++depth_;
        wxApp::CallEventHandler(handler, functor, event);
        --depth_;
        const Clock::time_point b = Clock::now();
        if (kind == kChatInput && t.view)
            t.samples.push_back({b, t.view->Store().LineCount()});
        if (kind == kViewPaint) {
            ++t.viewPaints;
            t.lastViewPaint = b;
            // How far the painted view was from the end: lines that had come
            // in but were below what it showed.
            const ScrollSnapshot s = t.view->ReadScrollInfo();
            const long behind = std::max(0L, static_cast<long>(s.maximum) - static_cast<long>(s.page) - s.position);
            t.maxBehind = std::max(t.maxBehind, behind);
            t.sumBehind += behind;
        }
        t.time[kind] += b - a;
        ++t.calls[kind];
    }

    mutable HandlerTimes times;

private:
    mutable int depth_ = 0;
};

BenchApp& App()
{
    return *static_cast<BenchApp*>(wxTheApp);
}

using bench::LoopResult;

LoopResult RunLoopUntil(const std::function<bool()>& done, double seconds)
{
    return bench::RunLoopUntil(done, std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(seconds)));
}

ChannelPage* FloodPage(VandorClientFrm* frame)
{
    for (const ChannelEntry& e : frame->Chat()->JoinedChannels())
        if (e.name == "#flood")
            return WxChatView::PageOf(e.page);
    return nullptr;
}

// The time at which the view had taken in `lines` flood lines, interpolated
// between the samples around it.
Clock::time_point TimeAtLine(const std::vector<Sample>& s, size_t base, size_t lines, Clock::time_point start)
{
    Clock::time_point prevAt = start;
    size_t prevLines = 0;
    for (const Sample& x : s) {
        const size_t got = x.lines - base;
        if (got >= lines) {
            if (got == prevLines)
                return x.at;
            const double f = static_cast<double>(lines - prevLines) / static_cast<double>(got - prevLines);
            return prevAt + std::chrono::duration_cast<Clock::duration>((x.at - prevAt) * f);
        }
        prevAt = x.at;
        prevLines = got;
    }
    return s.empty() ? start : s.back().at;
}

// Whether the channel's log ends with every flood line, in order, each a
// line of its own with its date and time in front.
bool LogHoldsTheFlood(const std::filesystem::path& file, const Flood& flood, std::string& why)
{
    std::FILE* f = std::fopen(file.c_str(), "rb");
    if (!f) {
        why = "no log file " + file.string();
        return false;
    }
    std::string text;
    char buf[1 << 16];
    for (size_t got; (got = std::fread(buf, 1, sizeof buf, f)) > 0;)
        text.append(buf, got);
    std::fclose(f);
    std::vector<std::string_view> lines;
    for (size_t at = 0; at < text.size();) {
        const size_t nl = text.find('\n', at);
        const size_t end = nl == std::string::npos ? text.size() : nl;
        lines.emplace_back(text.data() + at, end - at);
        at = end + 1;
    }
    if (lines.size() < flood.logged.size()) {
        why = "the log has " + std::to_string(lines.size()) + " lines";
        return false;
    }
    const size_t first = lines.size() - flood.logged.size();
    for (size_t i = 0; i < flood.logged.size(); ++i) {
        const std::string_view line = lines[first + i];
        // "[dd/mm/yyyy hh:mm:ss] " is 22 bytes.
        if (line.size() < 22 || line[0] != '[' || line[3] != '/' || line[6] != '/' || line[11] != ' ' ||
            line[20] != ']' || line.substr(22) != flood.logged[i]) {
            why = "flood line " + std::to_string(i) + " is logged as \"" + std::string(line.substr(0, 200)) + "\"";
            return false;
        }
    }
    return true;
}

enum class Logging { Off, On, Blocked };

int RunFlood(size_t n, bool printWindow, Logging logging)
{
    const bool logged = logging != Logging::Off;
    const auto dir = std::filesystem::temp_directory_path() / ("quenlo-chat-flood-" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    const auto oldDir = std::filesystem::current_path();
    std::filesystem::current_path(dir);
    UserSettings settings;
    settings.Nickname = "ann";
    settings.LogChat = logged;
    if (logging == Logging::Blocked) {
        if (std::FILE* blocker = std::fopen(kChatLogFolder, "wb"))
            std::fclose(blocker);
    }
    WriteUserSettingsFile(kUserDataFileName, settings);

    const Flood flood = MakeFlood(n, logging == Logging::On);
    int rc = 0;
    {
        FloodServer server(flood);
        ServerEndpoints endpoints;
        endpoints.host = "127.0.0.1";
        endpoints.chatPort = server.Port();
        endpoints.globalPort = testkit::FreeLoopbackPort(SOCK_STREAM);
        endpoints.queryPort = testkit::FreeLoopbackPort(SOCK_DGRAM);

        auto* frame = new VandorClientFrm(endpoints);
        frame->ShowAtStartUp();
        ChannelPage* page = nullptr;
        const bool opened = RunLoopUntil(
                                [&] {
                                    page = FloodPage(frame);
                                    return page && frame->Chat()->ChatRegistered() &&
                                           frame->ChatNotebook()->GetCurrentPage() == page &&
                                           page->ChatBox()->IsShownOnScreen();
                                },
                                90)
                                .done;
        if (!opened) {
            std::printf("flood %zu: the #flood page did not open (%s)\n", n, server.Error().c_str());
            rc = 1;
        } else {
            // Let the window settle (first layout and paints) before the flood.
            RunLoopUntil([] { return false; }, 0.5);
            ChatCtrl* view = page->ChatBox();
            HandlerTimes& t = App().times;
            t.view = view;
            t.samples.reserve(flood.bytes.size() / 1000 + 1024);
            const size_t base = view->Store().LineCount();
            const long rss0 = RssBytes();
            const double cpu0 = ThreadCpuSeconds();
            t.on = true;
            CALLGRIND_START_INSTRUMENTATION;
            server.StartFlood();
            const LoopResult loop = RunLoopUntil(
                [&] { return server.GetState() == FloodServer::Done || server.GetState() == FloodServer::Failed; },
                60 + static_cast<double>(n) / 2000);
            CALLGRIND_STOP_INSTRUMENTATION;
            t.on = false;
            const double cpu = ThreadCpuSeconds() - cpu0;
            const Clock::time_point start = server.FloodStart();
            const Clock::time_point pong = server.PongSeen();
            const long paintsInFlood = t.viewPaints;

            // The screen is final once the view has painted at the end after
            // the last line came in.
            const bool settled = RunLoopUntil(
                                     [&] {
                                         return ScrollAtEnd(view->ReadScrollInfo()) && t.lastViewPaint > pong &&
                                                t.lastViewPaint > t.samples.back().at;
                                     },
                                     10)
                                     .done;
            const double finalMs = settled ? Seconds(t.lastViewPaint - pong) * 1e3 : -1;
            const long rss1 = RssBytes();
            const size_t got = view->Store().LineCount() - base;

            if (server.GetState() != FloodServer::Done || got != n) {
                std::printf("flood %zu: FAILED after %.1f s: %s; %zu lines shown\n", n,
                            Seconds(Clock::now() - start), server.Error().c_str(), got);
                rc = 1;
            } else {
                const double total = Seconds(pong - start);
                const size_t tenth = n / 10;
                double perTenth[10];
                Clock::time_point prev = start;
                for (int k = 0; k < 10; ++k) {
                    const Clock::time_point at = TimeAtLine(t.samples, base, (k + 1) * tenth, start);
                    perTenth[k] = Seconds(at - prev) / tenth * 1e6;
                    prev = at;
                }
                const double lastLine = Seconds(TimeAtLine(t.samples, base, n, start) - start);
                Clock::duration handled{};
                for (int k = 0; k < kKinds; ++k)
                    handled += t.time[k];
                const long reads = t.calls[kChatInput];

                std::printf("flood %7zu lines%s, %.1f MB (%.0f B/line, text %.0f B): %.0f lines/s end to end "
                            "(%.3f s; last line shown at %.3f s, server done writing at %.3f s)\n",
                            n, logging == Logging::On ? " logged" : logging == Logging::Blocked ? " log blocked" : "",
                            flood.bytes.size() / 1e6, static_cast<double>(flood.bytes.size()) / n,
                            static_cast<double>(flood.textBytes) / n, n / total, total, lastLine,
                            server.WriteSeconds());
                std::printf("  per line: first tenth %.2f us, last tenth %.2f us (x%.2f); tenths:", perTenth[0],
                            perTenth[9], perTenth[9] / perTenth[0]);
                for (double v : perTenth)
                    std::printf(" %.2f", v);
                std::printf("\n  memory: RSS +%.0f bytes/line (line store %.0f bytes/line)\n",
                            static_cast<double>(rss1 - rss0) / n,
                            static_cast<double>(view->Store().MemoryBytes()) / view->Store().LineCount());
                std::printf("  GUI thread: CPU %.0f%% of the flood; handlers:", 100 * cpu / total);
                for (int k = 0; k < kKinds; ++k)
                    if (t.calls[k])
                        std::printf(" %s %.1f%% (%ld)", kKindNames[k], 100 * Seconds(t.time[k]) / total, t.calls[k]);
                std::printf("; outside handlers %.1f%%\n", 100 * (1 - Seconds(handled) / total));
                std::printf("  chat reads %ld (%.0f bytes, %.0f lines each, %.1f us each); view paints %ld "
                            "(behind the end by %.0f lines on average, %ld at most); "
                            "longest loop gap %.1f ms; screen final %.1f ms after the PONG; server thread CPU %.0f%%\n",
                            reads, static_cast<double>(flood.bytes.size()) / reads, static_cast<double>(n) / reads,
                            Seconds(t.time[kChatInput]) / reads * 1e6, paintsInFlood,
                            paintsInFlood ? static_cast<double>(t.sumBehind) / paintsInFlood : 0.0, t.maxBehind,
                            Seconds(loop.longestGap) * 1e3, finalMs, 100 * server.CpuSeconds() / total);
            }
            if (printWindow && server.GetState() == FloodServer::Done) {
                // For a profiler's time filter (perf record -k CLOCK_MONOTONIC).
                auto mono = [](Clock::time_point t) { return Seconds(t.time_since_epoch()); };
                std::printf("  flood window (CLOCK_MONOTONIC): %.6f,%.6f\n", mono(start), mono(pong));
            }
            std::fflush(stdout);
        }

        bool gone = false;
        frame->Bind(wxEVT_DESTROY, [&gone, frame](wxWindowDestroyEvent& ev) {
            if (ev.GetWindow() == frame)
                gone = true;
            ev.Skip();
        });
        frame->ExitProgram();
        RunLoopUntil([&] { return gone; }, 10);
        RunLoopUntil([] { return false; }, 0.05);
        if (logging == Logging::Blocked && rc == 0) {
            std::error_code ec;
            const bool stillAFile = std::filesystem::is_regular_file(dir / kChatLogFolder, ec);
            std::printf("  log: %s\n", stillAFile ? "nothing logged, every line shown" : "FAILED: the blocker is gone");
            rc = stillAFile ? 0 : 1;
        }
        if (logging == Logging::On && rc == 0) {
            std::string why;
            if (LogHoldsTheFlood(dir / kChatLogFolder / "#flood.txt", flood, why)) {
                std::printf("  log: every line, in order\n");
            } else {
                std::printf("  log: FAILED: %s\n", why.c_str());
                rc = 1;
            }
            std::fflush(stdout);
        }
    }
    std::error_code ec;
    std::filesystem::current_path(oldDir, ec);
    std::filesystem::remove_all(dir, ec);
    return rc;
}

int RunAll()
{
    int status = 0;
    for (const char* n : {"100000", "1000000"})
        status |= bench::RunFreshProcess({n});
    status |= bench::RunFreshProcess({"100000", "--logged"});
    status |= bench::RunFreshProcess({"100000", "--blocked-log"});
    return status;
}

}  // namespace

wxIMPLEMENT_APP_NO_MAIN(BenchApp);

int main(int argc, char** argv)
{
    if (argc < 2)
        return RunAll();
    const size_t n = std::strtoul(argv[1], nullptr, 10);
    bool printWindow = false, known = true;
    Logging logging = Logging::Off;
    for (int i = 2; i < argc; ++i) {
        if (std::strcmp(argv[i], "--window") == 0)
            printWindow = true;
        else if (std::strcmp(argv[i], "--logged") == 0)
            logging = Logging::On;
        else if (std::strcmp(argv[i], "--blocked-log") == 0)
            logging = Logging::Blocked;
        else
            known = false;
    }
    if (n < 100 || !known) {
        std::fprintf(stderr,
                     "usage: %s [LINES [--logged | --blocked-log] [--window]]   (at least 100 lines; default: 100000 and "
                     "1000000, and 100000 logged)\n",
                     argv[0]);
        return 2;
    }
    int wxArgc = 1;
    if (!wxEntryStart(wxArgc, argv)) {
        std::fprintf(stderr, "cannot start wx (is DISPLAY set?)\n");
        return 2;
    }
    wxTheApp->CallOnInit();
    wxLog::SetActiveTarget(new wxLogStderr);
    const int rc = RunFlood(n, printWindow, logging);
    wxTheApp->OnExit();
    wxEntryCleanup();
    return rc;
}

// Chat view intake benchmark. Without arguments it runs every scenario, each
// in a fresh process so that memory figures do not share a heap:
//   end  - the view follows the end while lines arrive
//   up   - the user has scrolled up and the view stays put
// for 100,000 and 1,000,000 lines, and
//   clear - 1,200,000 lines followed at the end, then "Clear", then the page
//           closed: the resident memory at each step
// "bench_chat_view end 100000" runs one.
#include <unistd.h>

#include <wx/app.h>
#include <wx/evtloop.h>
#include <wx/frame.h>
#include <wx/init.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "base/UserSettings.h"
#include "chatui/ChannelPage.h"
#include "chatui/ChatCtrl.h"
#include "chatui/ChatWindowHost.h"

#include "bench/common/BenchApp.h"
#include "bench/common/BenchLoop.h"


namespace {

using bench::Clock;
using bench::Seconds;

using bench::RssBytes;

// Measures how fast a ChannelPage takes in chat lines, and how much memory it holds. main either
// hands every scenario to child processes or starts wx by hand and runs one in RunScenario. That
// builds a frame with the page in it, feeds the page generated lines, and calls Pump between
// batches, as no main loop is running. It then waits for the view to settle before printing. This
// host gives the page default settings and ignores what it reports, so no log writing enters the
// timings.
class QuietHost : public ChatWindowHost {
public:
    const UserSettings& Settings() const override { return settings_; }
    void LogChatText(const std::string&, const std::string&) override {}
    InputLineOutcome StatusInputEntered(const std::string&) override { return {}; }
    InputLineOutcome PrivateInputEntered(PrivmsgDlg*, const std::string&) override { return {}; }
    InputLineOutcome ChannelInputEntered(ChannelPage*, const std::string&) override { return {}; }
    void PrivateChatRequested(ChannelPage*, wxTreeItemId) override {}
    void IgnoreRequested(ChannelPage*, wxTreeItemId, bool) override {}
    bool UserIgnored(ChannelPage*, wxTreeItemId) override { return false; }
    void PrivateWindowClosing(PrivmsgDlg*) override {}
    void ChannelRowActivated(const std::string&) override {}
    void ChannelListClosing(ChannelListDlg*) override {}

private:
    UserSettings settings_;
};

// Lines of 3 to 6 runs: time stamp and nick in the caller's colour, then
// colour, bold and reset codes; every tenth line carries an address.
struct Lines {
    std::string bytes;
    // Holds one entry more than there are lines: line i runs from starts[i] up to starts[i + 1],
    // so the final entry has to be the end of bytes.
    std::vector<uint32_t> starts;
    std::string_view At(size_t i) const
    {
        return std::string_view(bytes).substr(starts[i], starts[i + 1] - starts[i]);
    }
};

Lines MakeLines(size_t n)
{
    static const char* nicks[] = {"ann", "bob_the_builder", "Zed", "quenlo", "x"};
    static const char* words[] = {"hello there", "anyone up for a match on the new map",
                                  "gg", "server 3 lags again", "who has the key"};
    Lines l;
    l.bytes.reserve(n * 96);
    char buf[256];
    for (size_t i = 0; i < n; ++i) {
        l.starts.push_back(static_cast<uint32_t>(l.bytes.size()));
        const int s = static_cast<int>(i % 60), m = static_cast<int>(i / 60 % 60);
        int len = std::snprintf(buf, sizeof buf, "\r\n[12:%02d:%02d] <%s> %s \x03%d%s\x02 %s\x02", m, s,
                                nicks[i % 5], words[i % 5], static_cast<int>(i % 16),
                                i % 3 ? ",1 colour" : " colour", i % 2 ? "bold" : "strong");
        if (i % 4 == 0)
            len += std::snprintf(buf + len, sizeof buf - len, "\x0F and the rest \x1Fu\x1F.");
        if (i % 10 == 0)
            len += std::snprintf(buf + len, sizeof buf - len, " see http://vandor.example/%zu", i);
        l.bytes.append(buf, len);
    }
    l.starts.push_back(static_cast<uint32_t>(l.bytes.size()));
    return l;
}

using bench::BenchApp;

// Runs one turn of the loop without blocking, since Dispatch is called only while something is
// pending. The idle step at the end matters too: wx deletes destroyed top-level windows there.
void Pump(wxGUIEventLoop& loop)
{
    wxTheApp->ProcessPendingEvents();
    while (loop.Pending())
        loop.Dispatch();
    wxTheApp->ProcessIdle();
}

int RunScenario(const std::string& mode, size_t n)
{
    wxGUIEventLoop loop;
    wxEventLoopActivator activate(&loop);
    QuietHost host;
    auto* frame = new wxFrame(nullptr, wxID_ANY, "bench", wxPoint(0, 0), wxSize(1000, 600));
    auto* page = new ChannelPage(frame, &host, "#bench");
    frame->Show();
    ChatCtrl* view = page->ChatBox();
    // A second of turning the loop gets the window shown and its opening paints over before
    // anything is counted.
    for (auto t0 = Clock::now(); Seconds(Clock::now() - t0) < 1.0;)
        Pump(loop);

    long paints = 0;
    // Skip passes the event on to the view's own paint handling; without it this handler would
    // swallow the event and the view would not draw.
    view->Bind(wxEVT_PAINT, [&](wxPaintEvent& e) {
        ++paints;
        e.Skip();
    });
    const ChatStyle style = ChatStyle::Message;

    if (mode == "up") {
        // The user has read back a little: wheel up from the end.
        const Lines first = MakeLines(2000);
        for (size_t i = 0; i < 2000; ++i)
            page->AppendChatText(std::string(first.At(i)), style);
        for (int k = 0; k < 20; ++k)
            Pump(loop);
        wxMouseEvent wheel(wxEVT_MOUSEWHEEL);
        // Rotation equal to delta is one notch, and a positive value means up, so the loop below
        // sends 40 notches.
        wheel.m_wheelRotation = 120;
        wheel.m_wheelDelta = 120;
        wheel.m_wheelAxis = wxMOUSE_WHEEL_VERTICAL;
        for (int k = 0; k < 40; ++k)
            view->GetEventHandler()->ProcessEvent(wheel);
        Pump(loop);
    }
    const size_t firstBefore = view->FirstVisibleLine();

    // Built before rss0 is read, so the test text does not count towards the bytes per line.
    const Lines lines = MakeLines(n);
    // main refuses fewer than 10 lines, which keeps tenth at 1 or more and the divisions by it
    // valid.
    const size_t batch = 500, tenth = n / 10;
    std::string text;
    const long rss0 = RssBytes();
    Clock::duration appendTime{}, pumpTime{}, appendFirstTenth{}, appendLastTenth{};
    Clock::time_point tFirstTenth{}, tLastTenthStart{};
    const auto start = Clock::now();
    for (size_t i = 0; i < n; ++i) {
        if (i == n - tenth)
            tLastTenthStart = Clock::now();
        text.assign(lines.At(i));
        // The clock starts after the copy into text, so appendTime covers the page's work alone.
        const auto a = Clock::now();
        page->AppendChatText(text, style);
        const auto b = Clock::now();
        appendTime += b - a;
        if (i < tenth)
            appendFirstTenth += b - a;
        else if (i >= n - tenth)
            appendLastTenth += b - a;
        if ((i + 1) % batch == 0) {
            Pump(loop);
            pumpTime += Clock::now() - b;
        }
        // Taken after any Pump of this round, so the first-tenth figure includes loop and paint
        // time as well as appending.
        if (i + 1 == tenth)
            tFirstTenth = Clock::now();
    }
    const auto lastLine = Clock::now();

    // Final: no scroll pending, the scroll bar shows the text, and (when
    // following) a paint has happened since the view reached the end.
    const long paintsAtLast = paints;
    Clock::time_point final{};
    // Stays -1 until scroll bar and position are first seen to be right, then keeps the paint
    // count of that moment.
    long paintsAtReady = -1;
    for (;;) {
        Pump(loop);
        const ScrollSnapshot live = view->ReadScrollInfo();
        const bool bar = view->GetScrollRange(wxVERTICAL) == live.maximum &&
                         view->GetScrollPos(wxVERTICAL) == live.position;
        const bool placed = mode == "up" ? live.position == static_cast<int>(firstBefore) : ScrollAtEnd(live);
        if (bar && placed && paintsAtReady < 0)
            paintsAtReady = paints;
        // When following, a further paint is required, because earlier ones may have drawn the
        // view before it reached the end.
        if (paintsAtReady >= 0 && (mode == "up" || paints > paintsAtReady)) {
            final = Clock::now();
            break;
        }
        if (Seconds(Clock::now() - lastLine) > 10) {
            std::printf("screen did not settle\n");
            break;
        }
    }
    const long rss1 = RssBytes();

    const double total = Seconds(lastLine - start);
    const double firstPer = Seconds(tFirstTenth - start) / tenth * 1e6;
    // With n = 100,000 the last tenth is 10,000 lines; 0.05 s for them gives 5 us per line. A
    // ratio to firstPer near 1 means the cost does not grow with the text already held.
    const double lastPer = Seconds(lastLine - tLastTenthStart) / tenth * 1e6;
    std::printf("%-4s %8zu lines: %9.0f lines/s | per line first tenth %.2f us, last tenth %.2f us "
                "(x%.2f; appending alone %.2f / %.2f us) | screen final %.1f ms after last line | %.0f bytes/line | "
                "append %.0f%% / loop+paint %.0f%% | paints %ld (%ld after last line) | first line %s\n",
                mode.c_str(), n, n / total, firstPer, lastPer, lastPer / firstPer,
                Seconds(appendFirstTenth) / tenth * 1e6, Seconds(appendLastTenth) / tenth * 1e6,
                Seconds(final - lastLine) * 1e3, static_cast<double>(rss1 - rss0) / n,
                100 * Seconds(appendTime) / total, 100 * Seconds(pumpTime) / total, paints,
                paints - paintsAtLast,
                mode == "up" ? (view->FirstVisibleLine() == firstBefore ? "kept" : "MOVED") : "-");
    std::fflush(stdout);
    if (mode == "clear") {
        const long full = RssBytes();
        // Sends the view the menu command directly, so no menu has to be opened.
        wxCommandEvent clear(wxEVT_MENU, ChatCtrl::kClearId);
        view->GetEventHandler()->ProcessEvent(clear);
        Pump(loop);
        const long cleared = RssBytes();
        // The same again, then the page closed with its text.
        for (size_t i = 0; i < n; ++i) {
            text.assign(lines.At(i));
            page->AppendChatText(text, style);
            if ((i + 1) % batch == 0)
                Pump(loop);
        }
        Pump(loop);
        const long refilled = RssBytes();
        // The view goes with its page, so the view pointer must not be used from here on.
        page->Destroy();
        Pump(loop);
        const long closed = RssBytes();
        const auto mb = [](long bytes) { return bytes / 1048576.0; };
        std::printf("clear %zu lines: RSS before the lines %.0f MB, with them %.0f MB, after Clear %.0f MB; "
                    "filled again %.0f MB, after closing the page %.0f MB (the %.0f MB of test lines stay)\n",
                    n, mb(rss0), mb(full), mb(cleared), mb(refilled), mb(closed),
                    mb(static_cast<long>(lines.bytes.capacity() + lines.starts.capacity() * 4)));
        std::fflush(stdout);
    }
    // Destroying a frame is deferred; the Pump after it lets the deletion happen while host and
    // loop still exist.
    frame->Destroy();
    Pump(loop);
    return 0;
}

int RunAll()
{
    int status = 0;
    for (const char* n : {"100000", "1000000"})
        for (const char* mode : {"end", "up"})
            status |= bench::RunFreshProcess({mode, n});
    status |= bench::RunFreshProcess({"clear", "1200000"});
    return status;
}

}  // namespace

wxIMPLEMENT_APP_NO_MAIN(BenchApp);

int main(int argc, char** argv)
{
    if (argc < 3)
        return RunAll();
    const std::string mode = argv[1];
    // Text that is not a number yields 0, which the check below rejects along with counts under
    // 10.
    const size_t n = std::strtoul(argv[2], nullptr, 10);
    if ((mode != "end" && mode != "up" && mode != "clear") || n < 10) {
        std::fprintf(stderr, "usage: %s [end|up|clear LINES]\n", argv[0]);
        return 2;
    }
    if (!wxEntryStart(argc, argv)) {
        std::fprintf(stderr, "cannot start wx (is DISPLAY set?)\n");
        return 2;
    }
    // wxEntry would go on to run the main loop, so its steps are made separately here: start,
    // OnInit, the scenario, OnExit, and cleanup last, since that deletes the application object.
    wxTheApp->CallOnInit();
    const int rc = RunScenario(mode, n);
    wxTheApp->OnExit();
    wxEntryCleanup();
    return rc;
}

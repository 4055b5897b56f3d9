// Hostile and broken peers on both links, against the real browser: what
// they send never crashes it, never makes it grow without bound, and what
// it already shows stays; the next good message or reply is handled.
#include <random>

#include "BrowserTestRig.h"

using browsertest::Named;
using browsertest::Rig;
using fakes::ServerAddress;

namespace {

std::string RandomBytes(size_t n, unsigned seed)
{
    std::mt19937 rng(seed);
    std::string s(n, '\0');
    for (char& c : s)
        c = static_cast<char>(rng());
    return s;
}

// A listed server that is never queried (no dotted address), so that only
// the directory is exercised.
std::string Unqueried(int id)
{
    return fakes::ListedMessage(id, "h" + std::to_string(id), "1");
}

}  // namespace

TEST(BrowserFaults, AGlobalMessageWithoutEndIsDroppedAndTheNextOneCounts)
{
    Rig rig;
    rig.Connect();
    rig.servers.SetReply(ServerAddress(0), fixtures::BuildReply(Named("After")));
    // 8 MB without a NUL: held only up to the message bound, then dropped
    // up to its NUL.
    const std::string huge(8u << 20, '0');
    rig.global.Send(huge);
    ASSERT_TRUE(guitest::WaitFor([&] { return rig.global.Idle(); }, 30000));
    ASSERT_TRUE(guitest::WaitFor([&] { return rig.browser->Session().PendingGlobalBytes() == 0; }, 30000));
    EXPECT_EQ(rig.browser->Directory().Count(), 0);
    rig.global.Send(std::string(1, '\0') + fakes::ListedMessage(7, ServerAddress(0), "19711"));
    ASSERT_TRUE(rig.WaitForRows(1));
    EXPECT_EQ(rig.Cell(0, 0), "After");
    EXPECT_EQ(rig.browser->Directory().Count(), 1);
}

TEST(BrowserFaults, TwoHundredThousandServersAddedThenRemovedBetweenChanges)
{
    constexpr int kServers = 200000;
    Rig rig;
    rig.Connect();
    std::string listing, removals;
    for (int i = 0; i < kServers; ++i) {
        listing += Unqueried(i);
        removals += fakes::RemovedMessage(i) + fakes::ChangedMessage(i + 1);
    }
    rig.global.Send(listing);
    ASSERT_TRUE(guitest::WaitFor([&] { return rig.browser->Directory().Count() == kServers; }, 60000));
    rig.global.Send(removals);
    ASSERT_TRUE(guitest::WaitFor([&] { return rig.browser->Directory().Count() == 0; }, 60000));
    // The link still works.
    rig.Announce(1, [](int) { return Named("Still here"); });
    ASSERT_TRUE(rig.WaitForRows(1));
    EXPECT_EQ(rig.Cell(0, 0), "Still here");
}

TEST(BrowserFaults, ServersBeyondTheBoundAreIgnoredWithOneLine)
{
    const int bound = static_cast<int>(BrowserSession::kMaxServers);
    Rig rig;
    rig.Connect();
    rig.host.TakeCalls();
    std::string listing;
    for (int i = 0; i < bound + 10; ++i)
        listing += Unqueried(i);
    rig.global.Send(listing);
    ASSERT_TRUE(guitest::WaitFor([&] { return rig.browser->Directory().Count() == bound && rig.global.Idle(); }, 60000));
    rig.global.Send(fakes::ChangedMessage(0));  // a barrier: handled after the listing
    guitest::WaitFor([&] { return rig.browser->Session().PendingGlobalBytes() == 0; });
    EXPECT_EQ(rig.browser->Directory().Count(), bound);
    EXPECT_EQ(rig.host.TakeCalls(), (std::vector<std::string>{
                                        "Alert Server list full: 250000 servers; further servers are ignored."}));
    // Room again after a removal.
    rig.global.Send(fakes::RemovedMessage(0) + Unqueried(bound + 20));
    ASSERT_TRUE(guitest::WaitFor([&] { return rig.browser->Directory().FindServerById(bound + 20) != -1; }));
    EXPECT_EQ(rig.browser->Directory().Count(), bound);
}

TEST(BrowserFaults, GarbageOnTheGlobalLinkStaysBoundedAndTheNextMessageCounts)
{
    Rig rig;
    rig.Connect();
    rig.global.Send(RandomBytes(4u << 20, 11));
    ASSERT_TRUE(guitest::WaitFor([&] { return rig.global.Idle(); }, 30000));
    rig.Announce(1, [](int) { return Named("Clean"); });
    // Whatever the garbage left unfinished ends at the next NUL; the
    // announcement after it is handled.
    rig.global.Send(std::string(1, '\0') + fakes::ListedMessage(100, ServerAddress(0), "19711"));
    ASSERT_TRUE(guitest::WaitFor([&] { return rig.serverList->GetItemCount() >= 1; }));
    EXPECT_LE(rig.browser->Directory().Count(), static_cast<int>(BrowserSession::kMaxServers));
    EXPECT_LE(rig.browser->Session().PendingGlobalBytes(), GlobalStreamBuffer::kMaxMessageSize);
    EXPECT_NE(rig.browser->Directory().FindServerByAddress(ServerAddress(0), "19711"), -1);
}

TEST(BrowserFaults, ALinkClosedMidMessageLeavesNothingForTheNextConnection)
{
    Rig rig;
    rig.Connect();
    rig.servers.SetReply(ServerAddress(1), fixtures::BuildReply(Named("Whole")));
    const std::string cut = fakes::ListedMessage(5, ServerAddress(0), "19711");
    rig.global.Send(cut.substr(0, cut.size() / 2));
    rig.global.CloseClient();
    ASSERT_TRUE(guitest::WaitFor([&] { return !rig.host.link; }));
    rig.Connect();
    rig.global.Send(fakes::ListedMessage(6, ServerAddress(1), "19711"));
    ASSERT_TRUE(rig.WaitForRows(1));
    ASSERT_EQ(rig.browser->Directory().Count(), 1);
    EXPECT_EQ(rig.browser->Directory().Server(0).address, ServerAddress(1));
    EXPECT_EQ(rig.browser->Directory().Server(0).id, 6);
}

TEST(BrowserFaults, BadAndUnaskedDatagramsChangeNothingButWhatTheReadingRulesAccept)
{
    const std::string good = fixtures::BuildReply(Named("Good"));
    std::string padded = good + std::string(60000 - good.size(), 'x');
    fixtures::ReplyContent cutContent = Named("Cut");
    std::string cut = fixtures::BuildReply(cutContent);
    cut = cut.substr(0, cut.find("\\mapname\\"));  // ends right after the port value
    const struct {
        const char* what;
        std::string from;
        std::string datagram;
        int count;          // sent this many times
        const char* shown;  // the row it makes, or null
    } cases[] = {
        {"garbage", ServerAddress(0), RandomBytes(1500, 3), 1, nullptr},
        {"empty", ServerAddress(0), "", 1, nullptr},
        {"64 KB without a port", ServerAddress(0), std::string(65000, 'A'), 1, nullptr},
        {"a good reply from an address never asked", "127.0.0.77", good, 1, nullptr},
        {"a flood of replies nobody asked for", "127.0.0.78", good, 20000, nullptr},
        {"a long reply is read as its first 2048 bytes", ServerAddress(0), padded, 1, "Good"},
        {"a reply cut after its port counts with what it holds", ServerAddress(0), cut, 1, "Cut"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Rig rig;
        rig.Connect();
        rig.servers.Hold(true);
        rig.servers.SetReply(ServerAddress(1), fixtures::BuildReply(Named("Barrier")));
        rig.global.Send(fakes::ListedMessage(1, ServerAddress(0), "19711") +
                        fakes::ListedMessage(2, ServerAddress(1), "19711"));
        ASSERT_TRUE(rig.WaitForQueries(2));
        const uint16_t clientPort = rig.servers.Queries().front().fromPort;
        for (int i = 0; i < c.count; ++i)
            rig.servers.SendUnasked(c.from, clientPort, c.datagram);
        // Datagrams are handled in the order they arrive: once the barrier's
        // reply shows, everything before it has been handled. A flood can
        // fill the receive buffer and take the barrier's reply with it (it is
        // UDP): then the barrier server is asked again.
        rig.servers.Hold(false);
        rig.servers.Release(ServerAddress(1));
        const auto barrierShown = [&] {
            for (long r = 0; r < rig.serverList->GetItemCount(); ++r)
                if (rig.Cell(r, 0) == "Barrier")
                    return true;
            return false;
        };
        for (int attempt = 0; attempt < 20 && !barrierShown(); ++attempt)
            if (!guitest::WaitFor(barrierShown, 1500))
                rig.global.Send(fakes::ChangedMessage(2));
        ASSERT_TRUE(barrierShown());
        std::vector<std::string> names = rig.ServerNames();
        std::vector<std::string> expected;
        if (c.shown)
            expected.push_back(c.shown);
        expected.push_back("Barrier");
        EXPECT_EQ(names, expected);
        EXPECT_EQ(rig.browser->Directory().Count(), 2);
        if (c.shown && std::string(c.shown) == "Cut") {
            EXPECT_EQ(rig.Cell(0, 2), "");  // the map never came
        }
    }
}

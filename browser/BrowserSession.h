#pragma once
// The game server browser's decisions: the global link's states, what the
// global server's messages do to the directory, when status queries go out,
// what a reply does to the rows, the selection and the detail lists, and
// when the commands are enabled. It acts on the windows only through
// BrowserView and on the network only through the two ports, and never
// includes a window header.
//
// The window glue owns one session and forwards the sockets' notifications
// (GlobalConnected, GlobalInput, GlobalLost, RepliesReceived), the
// browser's menu items and tools, and the server list's selection events.
#include <chrono>
#include <cstdint>
#include <functional>
#include <optional>
#include <string_view>
#include <vector>

#include "base/ReconnectBackoff.h"
#include "browser/BrowserPorts.h"
#include "browser/GlobalLinkUpdate.h"
#include "browser/GlobalStreamBuffer.h"
#include "browser/QueryPacer.h"
#include "browser/QueryWatch.h"
#include "browser/ServerDirectory.h"

class BrowserView;

// One received datagram of the query socket.
struct StatusDatagram {
    std::string_view bytes;
    uint32_t sender = 0;  // IPv4 address, host order
    QueryWatch::Clock::time_point receivedAt;
};

class BrowserSession : private GlobalLinkSink {
public:
    using Clock = QueryWatch::Clock;
    using Now = std::function<Clock::time_point()>;

    enum class LinkState { Disconnected, Connecting, Connected };

    // The most servers the directory holds: far more than the game's
    // servers, few enough to bound the memory a hostile global server can
    // take (about 1.5 KB a server at most). Listed servers beyond it are
    // ignored, and the status window says so once per connection.
    static constexpr size_t kMaxServers = 250000;
    // Replies still waiting after a turn of handling that mean the rate is
    // more than the window's thread takes (some tens of milliseconds).
    static constexpr size_t kRepliesWaitingTooMany = 2000;

    // Status queries are paced and asked again as QueryPacer decides, with
    // this tuning.
    BrowserSession(BrowserView& view, GlobalLinkPort& global, QueryPort& queries,
                   const QueryPacer::Tuning& pacing = {}, Now now = Clock::now);
    BrowserSession(const BrowserSession&) = delete;
    BrowserSession& operator=(const BrowserSession&) = delete;

    // --- the global server link ---
    // Connect Global Server, the global tool checked, and once at start. A
    // connect waiting for its time is made now.
    void ConnectGlobalServer();
    // Disconnect Global Server, the global tool unchecked: closes the link,
    // and no connect follows.
    void DisconnectGlobalServer();
    // A link that ends otherwise (lost, refused) is opened again by itself
    // after the waits of ReconnectBackoff, each said once; the view's timer
    // calls this when the wait is over.
    void GlobalReconnectDue();
    bool GlobalReconnectWaiting() const { return reconnect_.Waiting(); }
    // Socket notifications. Input is taken in any state (whatever is waiting
    // belongs to the current connection) but does nothing while disconnected.
    void GlobalConnected();
    void GlobalInput(std::string_view bytes);
    void GlobalLost();
    // The host's name could not be looked up (timedOut: no answer within
    // the lookup's limit): said, and then as a failed connect.
    void GlobalLookupFailed(bool timedOut);

    // --- status queries ---
    // Asks the server at this directory index for its status: the query
    // joins the waiting ones, which go out as the window allows.
    void SendStatusQuery(int index);
    // The Refresh menu item and tool.
    void RefreshServers();
    // Sends what may go out now (QueryPort::WakeSoon and WakeAt lead here).
    void PumpQueries();
    // Datagrams of the query socket, in the order they arrived.
    void RepliesReceived(const std::vector<StatusDatagram>& datagrams);
    // The receive buffer of the query socket: what was asked for and what
    // the system granted (as it reports it).
    void QueryBufferGranted(size_t asked, size_t granted);
    // The system dropped this many replies at the query socket since the
    // last report.
    void RepliesDropped(uint64_t count);
    // Replies crowd the query socket's receive buffer: it is about to
    // overflow.
    void RepliesCrowded();
    // This many replies wait to be handled after a turn of handling.
    void RepliesWaiting(size_t count);

    // --- the views ---
    void ShowServerRow(int index);
    void ShowServerDetails(int index);
    // The server list's selection events.
    void ServerSelected(int32_t row);
    void ServerDeselected();

    // --- state ---
    LinkState State() const { return state_; }
    const ServerDirectory& Directory() const { return directory_; }
    // The server shown in this row, or null.
    const ServerRecord* ServerForRow(long row) const;
    // Bytes of an incomplete global message held for the next read.
    size_t PendingGlobalBytes() const { return globalBuffer_.PendingSize(); }
    size_t WaitingQueries() const { return pacer_.Waiting(); }
    size_t OutstandingQueries() const { return pacer_.Outstanding(); }
    const QueryPacer& Pacer() const { return pacer_; }
    // Replies dropped at the query socket, as reported, since the start.
    uint64_t RepliesDroppedSoFar() const { return repliesDropped_; }
    void SetQueryPacing(const QueryPacer::Tuning& pacing) { pacer_.SetTuning(pacing); }

private:
    // GlobalLinkSink.
    void QueryServer(int index) override;
    void DeleteServerRows(const std::vector<int32_t>& rows) override;
    void DirectoryFull() override;

    void OnConnected();
    void StartGlobalLink();
    void CloseGlobalLink();
    void GlobalLinkDropped();
    // True when some of them did not go out for good (their tokens come
    // back) and the send buffer has room for more.
    bool SendQueries(std::vector<QueryPacer::Server> servers);

    BrowserView& view_;
    GlobalLinkPort& global_;
    QueryPort& queries_;
    Now now_;
    LinkState state_ = LinkState::Disconnected;
    bool fullReported_ = false;
    ReconnectBackoff reconnect_;
    // The server the user selected, and the one a refresh took the
    // selection from, selected again when it answers.
    std::optional<ServerDirectory::Handle> selected_;
    std::optional<ServerDirectory::Handle> reselect_;
    bool bufferCapped_ = false;
    bool dropsReported_ = false;
    uint64_t repliesDropped_ = 0;
    uint64_t givenUpSettled_ = 0;
    ServerDirectory directory_;
    GlobalStreamBuffer globalBuffer_;
    QueryPacer pacer_;
    std::vector<GlobalMessage> messages_;
    std::vector<uint32_t> sendAddresses_;
    std::vector<QueryPort::SendResult> sendResults_;
};

#pragma once
// The two links of the browser session, as it sees them: the TCP stream of
// the global server and the UDP datagrams of the status queries. The window
// glue implements them on sockets; unit tests with recording stand-ins.
// Incoming bytes do not come through here: the glue hands them to the
// session (BrowserSession::GlobalInput, BrowserSession::RepliesReceived).
#include <chrono>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

class GlobalLinkPort {
public:
    enum class ConnectStart { Pending, LookingUp, Connected, Failed };

    virtual ~GlobalLinkPort() = default;
    // Starts a connect to the global server without waiting. Pending: the
    // outcome comes later (BrowserSession::GlobalConnected or GlobalLost);
    // LookingUp: the host's name is being looked up first, and the lookup's
    // failure comes as BrowserSession::GlobalLookupFailed; Connected: it is
    // up already; Failed: it failed at once and no notification follows.
    virtual ConnectStart StartConnect() = 0;
    // The global server's host name, as the user may know it.
    virtual std::string HostName() const = 0;
    // Closes the link; nothing is sent first and no lost notification follows.
    virtual void Close() = 0;
};

class QueryPort {
public:
    using Clock = std::chrono::steady_clock;

    enum class SendResult {
        Sent,
        Failed,  // this query cannot go out (not retried)
        Full,    // the send buffer is full: this and the rest wait
    };

    virtual ~QueryPort() = default;
    // Sends the 8-byte status query to each address (IPv4, host order) on the
    // query port, in order. results gets one entry per address up to and
    // including the first Full; the addresses after a Full are not tried.
    virtual void SendQueries(const std::vector<uint32_t>& addresses, std::vector<SendResult>& results) = 0;
    // Asks for BrowserSession::PumpQueries once the current event is done.
    virtual void WakeSoon() = 0;
    // Asks for BrowserSession::PumpQueries at this time, replacing an
    // earlier request; nothing cancels the request.
    virtual void WakeAt(std::optional<Clock::time_point> when) = 0;
    // When the oldest reply received but not handed to the session yet
    // arrived; none when every reply read has been handed over.
    virtual std::optional<Clock::time_point> OldestUnhandledReply() const { return std::nullopt; }
};

#include "BrowserSession.h"

#include <ctime>
#include <string>

#include "base/HostLookup.h"
#include "browser/BrowserTexts.h"
#include "browser/BrowserView.h"
#include "browser/ServerAddress.h"
#include "browser/StatusReply.h"

BrowserSession::BrowserSession(BrowserView& view, GlobalLinkPort& global, QueryPort& queries,
                               const QueryPacer::Tuning& pacing, Now now)
    : view_(view), global_(global), queries_(queries), now_(std::move(now)), pacer_(pacing)
{
}

// ---------------------------------------------------------------------------
// The global server link

void BrowserSession::ConnectGlobalServer()
{
    if (reconnect_.Waiting()) {
        reconnect_.Cancel();
        view_.WaitForGlobalReconnect(std::nullopt);
    }
    StartGlobalLink();
}

void BrowserSession::GlobalReconnectDue()
{
    if (!reconnect_.Waiting())
        return;
    reconnect_.Cancel();
    view_.WaitForGlobalReconnect(std::nullopt);
    StartGlobalLink();
}

void BrowserSession::StartGlobalLink()
{
    view_.ShowGlobalLinkState(true);
    state_ = LinkState::Connecting;
    globalBuffer_.Clear();
    fullReported_ = false;
    switch (global_.StartConnect()) {
    case GlobalLinkPort::ConnectStart::Pending:
        break;
    case GlobalLinkPort::ConnectStart::LookingUp:
        view_.ShowAlertLine("Looking up " + global_.HostName() + "\u2026", false);
        break;
    case GlobalLinkPort::ConnectStart::Connected:
        OnConnected();
        break;
    case GlobalLinkPort::ConnectStart::Failed:
        // A host that cannot be resolved and a connect that fails at once
        // give no notification; they end like a refused connection.
        GlobalLinkDropped();
        break;
    }
}

void BrowserSession::GlobalConnected()
{
    if (state_ == LinkState::Connecting)
        OnConnected();
}

void BrowserSession::OnConnected()
{
    state_ = LinkState::Connected;
    view_.EnableRefresh(true);
    view_.ShowAlertLine(BrowserTexts::ConnectedToGlobal, false);
}

void BrowserSession::DisconnectGlobalServer()
{
    const bool waiting = reconnect_.Waiting();
    reconnect_.Reset();
    if (waiting) {
        // Only the wait was left: the link is down already and said so.
        view_.WaitForGlobalReconnect(std::nullopt);
        view_.ShowGlobalLinkState(false);
        return;
    }
    CloseGlobalLink();
}

void BrowserSession::GlobalLinkDropped()
{
    CloseGlobalLink();
    const auto seconds = std::chrono::duration_cast<std::chrono::seconds>(now_().time_since_epoch()).count();
    const std::time_t wait = reconnect_.Schedule(static_cast<std::time_t>(seconds));
    view_.ShowAlertLine("Connecting again to the global server in " + std::to_string(wait) + " seconds.", true);
    view_.WaitForGlobalReconnect(static_cast<int>(wait));
}

void BrowserSession::CloseGlobalLink()
{
    view_.EnableJoin(false);
    view_.ShowGlobalLinkState(false);
    view_.EnableRefresh(false);
    view_.AllRowsDeleted();
    directory_.ClearServers();
    pacer_.Clear();
    givenUpSettled_ = 0;
    queries_.WakeAt(std::nullopt);
    state_ = LinkState::Disconnected;
    global_.Close();
    globalBuffer_.Clear();
    view_.ShowAlertLine(BrowserTexts::DisconnectedFromGlobal, true);
}

void BrowserSession::GlobalLookupFailed(bool timedOut)
{
    if (state_ != LinkState::Connecting)
        return;
    const std::string host = global_.HostName();
    view_.ShowAlertLine(timedOut ? "No answer looking up " + host + " within " +
                                       std::to_string(HostLookup::kLimit.count()) + " s."
                                 : "Could not look up " + host + ".",
                        false);
    DisconnectGlobalServer();
}

void BrowserSession::GlobalLost()
{
    if (state_ != LinkState::Disconnected)
        GlobalLinkDropped();
}

void BrowserSession::GlobalInput(std::string_view bytes)
{
    if (state_ == LinkState::Disconnected)
        return;
    // A server that speaks is up: a later drop starts again at the first
    // wait. (One that takes the connection and drops it at once goes on
    // with longer waits.)
    if (!bytes.empty())
        reconnect_.Reset();
    messages_.clear();
    globalBuffer_.Feed(bytes, messages_);
    ApplyGlobalMessages(directory_, messages_, *this, kMaxServers);
}

void BrowserSession::QueryServer(int index)
{
    SendStatusQuery(index);
}

void BrowserSession::DeleteServerRows(const std::vector<int32_t>& rows)
{
    view_.RowsDeleted(rows);
}

void BrowserSession::DirectoryFull()
{
    if (fullReported_)
        return;
    fullReported_ = true;
    view_.ShowStatusLine("Server list full: " + std::to_string(kMaxServers) + " servers; further servers are ignored.");
}

// ---------------------------------------------------------------------------
// Status queries

void BrowserSession::SendStatusQuery(int index)
{
    if (index < 0 || index >= directory_.Count())
        return;
    const ServerRecord& rec = directory_.Server(index);
    // A reply is matched by its sender's dotted address: a server announced
    // in another form could never be matched, and is not asked.
    if (!IsDottedQuadAddress(rec.address))
        return;
    // The queries asked for in one event go out together when it is done.
    if (pacer_.Push(directory_.HandleOf(index)) && pacer_.Waiting() == 1)
        queries_.WakeSoon();
}

void BrowserSession::PumpQueries()
{
    while (true) {
        // A reply still waiting to be handled may answer a query that
        // looks timed out.
        std::vector<QueryPacer::Server> batch = pacer_.TakeSendable(now_(), queries_.OldestUnhandledReply());
        if (batch.empty() || !SendQueries(std::move(batch)))
            break;
    }
    // The next query goes out when the rate allows it, or when the oldest
    // outstanding one times out.
    queries_.WakeAt(pacer_.NextWake(now_()));
    // The last servers that never answered were given up: the list is final.
    if (pacer_.GivenUp() != givenUpSettled_ && !pacer_.Waiting() && !pacer_.Outstanding()) {
        givenUpSettled_ = pacer_.GivenUp();
        view_.RowsSettled();
    }
}

bool BrowserSession::SendQueries(std::vector<QueryPacer::Server> servers)
{
    bool placesLeft = false;
    std::vector<QueryPacer::Server> sending;
    sendAddresses_.clear();
    for (QueryPacer::Server server : servers) {
        const ServerRecord* rec = directory_.RecordOf(server);
        const std::optional<uint32_t> address = rec ? ParseDottedQuad(rec->address) : std::nullopt;
        if (!address) {
            // Removed while it waited.
            pacer_.NotSent(server);
            placesLeft = true;
            continue;
        }
        sendAddresses_.push_back(*address);
        sending.push_back(server);
    }
    if (sendAddresses_.empty())
        return placesLeft;
    sendResults_.clear();
    queries_.SendQueries(sendAddresses_, sendResults_);
    // The watch starts after the send.
    const Clock::time_point sentAt = now_();
    for (size_t i = 0; i < sending.size(); ++i) {
        const QueryPort::SendResult result = i < sendResults_.size() ? sendResults_[i] : QueryPort::SendResult::Full;
        if (result == QueryPort::SendResult::Sent) {
            directory_.RecordOf(sending[i])->queryWatch.Start(sentAt);
        } else if (result == QueryPort::SendResult::Failed) {
            pacer_.NotSent(sending[i]);
            placesLeft = true;
        } else {
            // The send buffer drains on its own; try again at the next turn.
            pacer_.GiveBack(std::vector<QueryPacer::Server>(sending.begin() + static_cast<long>(i), sending.end()));
            queries_.WakeSoon();
            return false;
        }
    }
    return placesLeft;
}

void BrowserSession::RefreshServers()
{
    reselect_.reset();
    if (const ServerRecord* rec = selected_ ? directory_.RecordOf(*selected_) : nullptr) {
        const int index = directory_.FindServerByAddress(rec->address, rec->port);
        if (index >= 0 && directory_.HandleOf(index) == *selected_ && view_.IsRowSelected(directory_.RowOf(index)))
            reselect_ = selected_;
    }
    view_.EnableJoin(false);
    view_.AllRowsDeleted();
    view_.ClearDetails();
    directory_.ResetServerRows();
    pacer_.Clear();
    givenUpSettled_ = 0;
    for (int i = 0; i < directory_.Count(); ++i)
        SendStatusQuery(i);
}

void BrowserSession::RepliesReceived(const std::vector<StatusDatagram>& datagrams)
{
    for (const StatusDatagram& d : datagrams) {
        const int index = AcceptStatusReply(directory_, d.bytes, DottedQuad(d.sender), d.receivedAt);
        if (index == -1)
            continue;
        const long ping = directory_.Server(index).queryWatch.Time(d.receivedAt);
        pacer_.Answered(directory_.HandleOf(index), d.receivedAt, std::chrono::milliseconds(ping));
        ShowServerRow(index);
    }
    // Tokens came in while the replies were on their way.
    if (pacer_.Waiting())
        PumpQueries();
    // Every query is answered: no more rows are coming.
    if (!pacer_.Waiting() && !pacer_.Outstanding())
        view_.RowsSettled();
}

void BrowserSession::QueryBufferGranted(size_t asked, size_t granted)
{
    bufferCapped_ = granted < asked;
}

void BrowserSession::RepliesDropped(uint64_t count)
{
    if (count == 0)
        return;
    repliesDropped_ += count;
    // Replies came faster than they were read: slower, and the servers whose
    // replies were lost are asked again at their time-out.
    pacer_.ReportCongestion(now_());
    if (bufferCapped_ && !dropsReported_) {
        dropsReported_ = true;
        view_.ShowStatusLine("Status replies were dropped: the system keeps the query socket's receive buffer "
                             "small (net.core.rmem_max); those servers are asked again.");
    }
}

void BrowserSession::RepliesCrowded()
{
    pacer_.ReportCongestion(now_());
}

void BrowserSession::RepliesWaiting(size_t count)
{
    // Some thousand waiting replies are tens of milliseconds of handling:
    // the rate is more than the window's thread takes.
    if (count >= kRepliesWaitingTooMany)
        pacer_.ReportCongestion(now_());
}

// ---------------------------------------------------------------------------
// Views

void BrowserSession::ShowServerRow(int index)
{
    if (index < 0 || index >= directory_.Count())
        return;
    const bool hadRow = directory_.RowOf(index) != -1;
    const int32_t row = directory_.AppendServerRow(index);
    if (hadRow)
        view_.RowChanged(row);
    else
        view_.RowsAppended(directory_.RowCount());
    // The server selected before a refresh is selected again when it answers.
    if (!hadRow && reselect_ == directory_.HandleOf(index)) {
        reselect_.reset();
        view_.SelectRow(row);
    }
    if (view_.IsRowSelected(row))
        ShowServerDetails(index);
}

void BrowserSession::ShowServerDetails(int index)
{
    if (index >= 0 && index < directory_.Count())
        view_.ShowDetails(directory_.Server(index).status.Decode());
}

void BrowserSession::ServerSelected(int32_t row)
{
    view_.EnableJoin(true);
    const int index = row < 0 ? -1 : directory_.FindServerByRow(row);
    selected_.reset();
    if (index != -1)
        selected_ = directory_.HandleOf(index);
    reselect_.reset();
    if (index != -1)
        ShowServerDetails(index);
}

void BrowserSession::ServerDeselected()
{
    selected_.reset();
    view_.EnableJoin(false);
}

const ServerRecord* BrowserSession::ServerForRow(long row) const
{
    if (row < 0 || row > INT32_MAX)
        return nullptr;
    const int index = directory_.FindServerByRow(static_cast<int32_t>(row));
    return index == -1 ? nullptr : &directory_.Server(index);
}

#include "BrowserSession.h"

#include <ctime>
#include <string>

#include "browser/BrowserTexts.h"
#include "browser/BrowserView.h"
#include "browser/ServerAddress.h"
#include "browser/StatusReply.h"

BrowserSession::BrowserSession(BrowserView& view, GlobalLinkPort& global, QueryPort& queries, size_t window,
                               Clock::duration timeout, Now now)
    : view_(view), global_(global), queries_(queries), now_(std::move(now)), pacer_(window, timeout)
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
    queries_.WakeAt(std::nullopt);
    state_ = LinkState::Disconnected;
    global_.Close();
    globalBuffer_.Clear();
    view_.ShowAlertLine(BrowserTexts::DisconnectedFromGlobal, true);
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
    // Queries that could not go out after all (their server went while they
    // waited, or the send failed) leave their places to the next ones.
    while (true) {
        std::vector<QueryPacer::Server> batch = pacer_.TakeSendable(now_());
        if (batch.empty() || !SendQueries(std::move(batch)))
            break;
    }
    // Nothing more goes out until a reply makes room, or the oldest query
    // times out.
    queries_.WakeAt(pacer_.NextExpiry());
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
            // Removed while it waited: no place held.
            pacer_.Answered(server);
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
            pacer_.Answered(sending[i]);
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
    view_.EnableJoin(false);
    view_.AllRowsDeleted();
    view_.ClearDetails();
    directory_.ResetServerRows();
    pacer_.Clear();
    for (int i = 0; i < directory_.Count(); ++i)
        SendStatusQuery(i);
}

void BrowserSession::RepliesReceived(const std::vector<StatusDatagram>& datagrams)
{
    for (const StatusDatagram& d : datagrams) {
        const int index = AcceptStatusReply(directory_, d.bytes, DottedQuad(d.sender), d.receivedAt);
        if (index == -1)
            continue;
        pacer_.Answered(directory_.HandleOf(index));
        ShowServerRow(index);
    }
    // Answered queries made room for waiting ones.
    if (pacer_.Waiting())
        PumpQueries();
    // Every query is answered: no more rows are coming.
    if (!pacer_.Waiting() && !pacer_.Outstanding())
        view_.RowsSettled();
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
    const int index = directory_.FindServerByRow(row);
    if (index != -1)
        ShowServerDetails(index);
}

void BrowserSession::ServerDeselected()
{
    view_.EnableJoin(false);
}

const ServerRecord* BrowserSession::ServerForRow(long row) const
{
    if (row < 0 || row > INT32_MAX)
        return nullptr;
    const int index = directory_.FindServerByRow(static_cast<int32_t>(row));
    return index == -1 ? nullptr : &directory_.Server(index);
}

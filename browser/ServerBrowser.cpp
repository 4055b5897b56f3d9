#include "ServerBrowser.h"

#include <wx/app.h>

#ifdef _WIN32
#include "browser/BatchedDatagramsWindows.h"
#else
#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#endif

#include <cerrno>

#include <algorithm>

#include "app/WxTextBytes.h"
#include "browser/ServerAddress.h"
#include "browser/ServerListCtrl.h"
#include "browser/ServerViewText.h"
#include "browser/StatusReply.h"

namespace {

// Reading the global link: what one notification takes in at most before the
// loop gets a turn again (the socket notifies anew while bytes are waiting).
constexpr size_t kGlobalReadChunk = 64 * 1024;
constexpr size_t kGlobalReadPerEvent = 64 * 1024;

// Status replies: one notification may stand for many waiting datagrams.
// They are read in rounds, each round read at once and stamped on arrival
// before any is handled, so that handling them does not count as ping.
constexpr size_t kRepliesPerRound = 256;
constexpr size_t kRepliesPerEvent = 1024;

// Asked for the query socket; the system may grant less.
constexpr int kQueryReceiveBuffer = 4 << 20;

// What a waiting reply takes of the receive buffer (datagram, headers and
// the system's bookkeeping), for a reply of up to about a kilobyte. The
// window of outstanding queries is the number of such replies the buffer
// holds, within these bounds.
constexpr int kReplyBufferCost = 2048;
constexpr size_t kMinQueryWindow = 32;
constexpr size_t kMaxQueryWindow = 1024;

// A server that has not answered by then no longer holds a place in the
// window (its reply is still taken when it comes).
constexpr auto kQueryTimeout = std::chrono::milliseconds(1000);

constexpr wxSocketEventFlags kNotifications = wxSOCKET_INPUT_FLAG | wxSOCKET_CONNECTION_FLAG | wxSOCKET_LOST_FLAG;

wxString Shown(const std::string& bytes)
{
    return BytesToWx(bytes);
}

}  // namespace

void ServerBrowser::SocketDestroyer::operator()(wxSocketBase* s) const
{
    // Destroy() rather than delete: events for the socket may still be
    // queued, and they must not find it gone.
    s->Notify(false);
    s->Destroy();
}

ServerBrowser::ServerBrowser(BrowserHost& host, ServerListCtrl* serverList, wxListCtrl* playerList,
                             wxListCtrl* infoList, const ServerEndpoints& endpoints)
    : host_(host), serverList_(serverList), playerList_(playerList), infoList_(infoList), endpoints_(endpoints),
      pacer_(kMinQueryWindow, kQueryTimeout), expiryTimer_([this] { PumpQueries(); }),
      readBuffer_(std::max(kGlobalReadChunk, kRepliesPerRound * kMaxStatusReply))
{
    serverList_->ShowDirectory(&directory_);
    serverList_->Bind(wxEVT_IDLE, &ServerBrowser::OnIdle, this);

    // Both sockets read without waiting: a read never enters a nested event
    // loop from inside a handler, and a notification is read until nothing
    // more is waiting.
    globalSocket_.reset(new wxSocketClient(wxSOCKET_NOWAIT));
    globalSocket_->SetEventHandler(*host_.SocketEventHandler(), kGlobalSocketId);
    globalSocket_->SetNotify(kNotifications);
    globalSocket_->Notify(true);

    wxIPV4address local;
    local.AnyAddress();
    local.Service(0);
    querySocket_.reset(new wxDatagramSocket(local, wxSOCKET_NOWAIT));
    if (querySocket_->IsOk()) {
        SetQueryReceiveBuffer(kQueryReceiveBuffer);
        querySocket_->SetEventHandler(*host_.SocketEventHandler(), kQuerySocketId);
        querySocket_->SetNotify(kNotifications);
        querySocket_->Notify(true);
    }
}

ServerBrowser::~ServerBrowser()
{
    serverList_->Unbind(wxEVT_IDLE, &ServerBrowser::OnIdle, this);
    serverList_->ShowDirectory(nullptr);
    globalSocket_->Close();
}

void ServerBrowser::SetQueryReceiveBuffer(int bytes)
{
    if (querySocket_->IsOk())
        querySocket_->SetOption(SOL_SOCKET, SO_RCVBUF, &bytes, sizeof bytes);
    const size_t fits = static_cast<size_t>(QueryReceiveBufferSize() / kReplyBufferCost);
    pacer_.SetWindow(std::clamp(fits, kMinQueryWindow, kMaxQueryWindow));
}

int ServerBrowser::QueryReceiveBufferSize() const
{
    int size = 0;
    int len = sizeof size;
    if (!querySocket_->IsOk() || !querySocket_->GetOption(SOL_SOCKET, SO_RCVBUF, &size, &len))
        return 0;
    return size;
}

// ---------------------------------------------------------------------------
// Global server link

void ServerBrowser::ConnectGlobalServer()
{
    host_.ShowGlobalLinkState(true);
    ++globalGeneration_;
    globalSocket_->SetClientData(GlobalTag());
    globalBuffer_.Clear();

    wxIPV4address address;
    const bool resolved = address.Hostname(BytesToWx(endpoints_.host)) && address.Service(endpoints_.globalPort);
    if (resolved && globalSocket_->Connect(address, false)) {
        OnGlobalConnected();
        return;
    }
    // A host that cannot be resolved and a connect that fails at once give
    // no notification at all; they end like a refused connection.
    if (!resolved || globalSocket_->LastError() != wxSOCKET_WOULDBLOCK)
        DisconnectGlobalServer();
}

void ServerBrowser::OnGlobalConnected()
{
    host_.EnableRefresh(true);
    host_.ShowAlertLine("Connected to global server.", false);
}

void ServerBrowser::DisconnectGlobalServer()
{
    host_.EnableJoin(false);
    host_.ShowGlobalLinkState(false);
    host_.EnableRefresh(false);
    serverList_->DeleteAllRows();
    directory_.ClearServers();
    pacer_.Clear();
    expiryTimer_.Stop();
    ++globalGeneration_;
    globalSocket_->SetClientData(GlobalTag());
    globalSocket_->Close();
    globalBuffer_.Clear();
    host_.ShowAlertLine("Disconnected from global server.", true);
}

void ServerBrowser::OnGlobalSocketEvent(wxSocketEvent& event)
{
    if (event.GetSocket() != globalSocket_.get())
        return;
    switch (event.GetSocketEvent()) {
    case wxSOCKET_INPUT:
        // Always read: reading is what lets the socket notify again, and
        // whatever is waiting belongs to the current connection.
        if (globalSocket_->IsOk())
            ReadGlobalSocket();
        break;
    case wxSOCKET_CONNECTION:
        if (event.GetClientData() == GlobalTag())
            OnGlobalConnected();
        break;
    case wxSOCKET_LOST:
        if (event.GetClientData() == GlobalTag())
            DisconnectGlobalServer();
        break;
    default:
        break;
    }
}

void ServerBrowser::ReadGlobalSocket()
{
    std::vector<GlobalMessage> messages;
    size_t total = 0;
    while (total < kGlobalReadPerEvent) {
        globalSocket_->Read(readBuffer_.data(), kGlobalReadChunk);
        const size_t n = globalSocket_->LastCount();
        if (n == 0)
            break;
        total += n;
        globalBuffer_.Feed(std::string_view(readBuffer_.data(), n), messages);
    }
    ApplyGlobalMessages(directory_, messages, *this);
}

void ServerBrowser::QueryServer(int index)
{
    SendStatusQuery(index);
}

void ServerBrowser::DeleteServerRows(const std::vector<int32_t>& rows)
{
    serverList_->DeleteRows(rows);
}

// ---------------------------------------------------------------------------
// Status query

void ServerBrowser::SendStatusQuery(int index)
{
    if (index < 0 || index >= directory_.Count())
        return;
    const ServerRecord& rec = directory_.Server(index);
    // The queries asked for in one event go out together when it is done.
    if (pacer_.Push(rec.address, rec.port) && pacer_.Waiting() == 1)
        wxWakeUpIdle();
}

void ServerBrowser::OnIdle(wxIdleEvent& event)
{
    event.Skip();
    if (pacer_.Waiting())
        PumpQueries();
}

void ServerBrowser::PumpQueries()
{
    std::vector<QueryPacer::Entry> batch = pacer_.TakeSendable(QueryPacer::Clock::now());
    if (!batch.empty()) {
        std::vector<QueryPacer::Entry> unsent = SendQueries(std::move(batch));
        if (!unsent.empty()) {
            // The send buffer drains on its own; try again at the next turn.
            pacer_.GiveBack(std::move(unsent));
            wxWakeUpIdle();
        }
    }
    // Nothing more goes out until a reply makes room, or the oldest query
    // times out.
    expiryTimer_.Stop();
    if (auto expiry = pacer_.NextExpiry()) {
        const auto wait = std::chrono::ceil<std::chrono::milliseconds>(*expiry - QueryPacer::Clock::now());
        expiryTimer_.StartOnce(static_cast<int>(std::max<long>(1, static_cast<long>(wait.count()))));
    }
}

std::vector<QueryPacer::Entry> ServerBrowser::SendQueries(std::vector<QueryPacer::Entry> entries)
{
    // One system call for the lot, straight to the socket's descriptor: a
    // send through wxDatagramSocket re-arms the socket's output watch every
    // time, which costs more than the send itself.
    const int fd = querySocket_->IsOk() ? static_cast<int>(querySocket_->GetSocket()) : -1;
    std::vector<sockaddr_in> to;
    std::vector<int> indexes;
    std::vector<size_t> entryOf;
    for (size_t i = 0; i < entries.size(); ++i) {
        const QueryPacer::Entry& e = entries[i];
        const int index = directory_.FindServerByAddress(e.address, e.port);
        sockaddr_in a{};
        a.sin_family = AF_INET;
        a.sin_port = htons(endpoints_.queryPort);
        if (fd < 0 || index == -1 || !IsDottedQuadAddress(e.address) ||
            inet_pton(AF_INET, e.address.c_str(), &a.sin_addr) != 1) {
            // Removed while it waited, or never to be queried: no place held.
            pacer_.Answered(e.address, e.port);
            continue;
        }
        to.push_back(a);
        indexes.push_back(index);
        entryOf.push_back(i);
    }
    std::vector<mmsghdr> messages(to.size());
    iovec query{const_cast<char*>(kStatusQuery.data()), kStatusQuery.size()};
    for (size_t i = 0; i < to.size(); ++i) {
        messages[i].msg_hdr.msg_name = &to[i];
        messages[i].msg_hdr.msg_namelen = sizeof to[i];
        messages[i].msg_hdr.msg_iov = &query;
        messages[i].msg_hdr.msg_iovlen = 1;
    }
    std::vector<QueryPacer::Entry> unsent;
    size_t done = 0;
    while (done < messages.size()) {
        const int n = sendmmsg(fd, messages.data() + done, static_cast<unsigned>(messages.size() - done), MSG_DONTWAIT);
        if (n > 0) {
            // The watch starts after the send.
            const QueryWatch::Clock::time_point now = QueryWatch::Clock::now();
            for (size_t i = done; i < done + static_cast<size_t>(n); ++i)
                directory_.QueryWatchOf(indexes[i]).Start(now);
            done += static_cast<size_t>(n);
        } else if (n < 0 && errno == EINTR) {
            continue;
        } else if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK || errno == ENOBUFS)) {
            // The send buffer is full: the rest waits for the next chance.
            for (size_t i = done; i < messages.size(); ++i)
                unsent.push_back(std::move(entries[entryOf[i]]));
            break;
        } else {
            // Any other failure concerns this one query, which is not retried.
            pacer_.Answered(entries[entryOf[done]].address, entries[entryOf[done]].port);
            ++done;
        }
    }
    return unsent;
}

void ServerBrowser::RefreshServers()
{
    host_.EnableJoin(false);
    serverList_->DeleteAllRows();
    playerList_->DeleteAllItems();
    infoList_->DeleteAllItems();
    directory_.ResetServerRows();
    pacer_.Clear();
    for (int i = 0; i < directory_.Count(); ++i)
        SendStatusQuery(i);
}

void ServerBrowser::OnQuerySocketEvent(wxSocketEvent& event)
{
    if (event.GetSocket() != querySocket_.get())
        return;
    if (event.GetSocketEvent() == wxSOCKET_INPUT)
        ReadQuerySocket();
}

size_t ServerBrowser::ReceiveRound()
{
    // Straight from the descriptor, a round of datagrams per system call;
    // each is cut to kMaxStatusReply bytes, the reading of longer ones.
    const int fd = static_cast<int>(querySocket_->GetSocket());
    std::vector<mmsghdr>& messages = roundHeaders_;
    std::vector<iovec>& iov = roundBuffers_;
    std::vector<sockaddr_in>& from = roundSenders_;
    messages.assign(kRepliesPerRound, mmsghdr{});
    iov.resize(kRepliesPerRound);
    from.resize(kRepliesPerRound);
    for (size_t i = 0; i < kRepliesPerRound; ++i) {
        iov[i] = {readBuffer_.data() + i * kMaxStatusReply, kMaxStatusReply};
        messages[i].msg_hdr.msg_name = &from[i];
        messages[i].msg_hdr.msg_namelen = sizeof from[i];
        messages[i].msg_hdr.msg_iov = &iov[i];
        messages[i].msg_hdr.msg_iovlen = 1;
    }
    int n;
    do
        n = recvmmsg(fd, messages.data(), kRepliesPerRound, MSG_DONTWAIT, nullptr);
    while (n < 0 && errno == EINTR);
    if (n <= 0)
        return 0;
    const QueryWatch::Clock::time_point now = QueryWatch::Clock::now();
    for (int i = 0; i < n; ++i) {
        char text[INET_ADDRSTRLEN] = "";
        if (from[static_cast<size_t>(i)].sin_family == AF_INET)
            inet_ntop(AF_INET, &from[static_cast<size_t>(i)].sin_addr, text, sizeof text);
        datagrams_.push_back({static_cast<size_t>(i) * kMaxStatusReply, messages[static_cast<size_t>(i)].msg_len, text, now});
    }
    return static_cast<size_t>(n);
}

void ServerBrowser::HandleDatagrams()
{
    for (const Datagram& d : datagrams_) {
        const int index = AcceptStatusReply(directory_, std::string_view(readBuffer_.data() + d.offset, d.length),
                                            d.sender, d.receivedAt);
        if (index == -1)
            continue;
        const ServerRecord& rec = directory_.Server(index);
        pacer_.Answered(rec.address, rec.port);
        ShowServerRow(index);
    }
    datagrams_.clear();
}

void ServerBrowser::ReadQuerySocket()
{
    if (!querySocket_->IsOk())
        return;
    // A round is read whole and stamped on arrival before any of it is
    // handled, so that handling them does not count as ping.
    size_t taken = 0;
    while (taken < kRepliesPerEvent) {
        const size_t n = ReceiveRound();
        HandleDatagrams();
        taken += n;
        if (n < kRepliesPerRound)
            break;
    }
    // wx stops watching the socket when it reports input and watches it
    // again after the next read through it: the last read goes through wx.
    while (true) {
        wxIPV4address sender;
        querySocket_->RecvFrom(sender, readBuffer_.data(), kMaxStatusReply);
        const size_t n = querySocket_->LastCount();
        if (n == 0)
            break;
        datagrams_.push_back({0, n, WxToBytes(sender.IPAddress()), QueryWatch::Clock::now()});
        HandleDatagrams();
    }
    // Answered queries made room for waiting ones.
    if (pacer_.Waiting())
        PumpQueries();
    // Every query is answered: no more rows are coming, show them all.
    if (!pacer_.Waiting() && !pacer_.Outstanding())
        serverList_->ShowRowCountNow();
}

// ---------------------------------------------------------------------------
// Views

void ServerBrowser::ShowServerRow(int index)
{
    if (index < 0 || index >= directory_.Count())
        return;
    const bool hadRow = directory_.Server(index).row != -1;
    const int32_t row = directory_.AppendServerRow(index);
    if (hadRow)
        serverList_->RowChanged(row);
    else
        serverList_->SetRowCount(directory_.RowCount());
    if (serverList_->IsRowSelected(row))
        ShowServerDetails(index);
}

void ServerBrowser::ShowServerDetails(int index)
{
    if (index < 0 || index >= directory_.Count())
        return;
    const ServerStatus& s = directory_.Server(index).status;
    playerList_->DeleteAllItems();
    infoList_->DeleteAllItems();
    for (int i = 0; i < s.playerCount && i < static_cast<int>(s.players.size()); ++i) {
        const PlayerRecord& p = s.players[static_cast<size_t>(i)];
        playerList_->InsertItem(i, Shown(PlayerRowCell(p, PlayerColumnName)));
        for (int column = PlayerColumnScore; column < PlayerColumnCount; ++column)
            playerList_->SetItem(i, column, Shown(PlayerRowCell(p, column)));
    }
    long i = 0;
    for (const RuleRow& rule : RuleRows(s)) {
        infoList_->InsertItem(i, BytesToWx(rule.key));
        infoList_->SetItem(i, 1, Shown(rule.value));
        ++i;
    }
}

void ServerBrowser::OnServerSelected(wxListEvent& event)
{
    host_.EnableJoin(true);
    const int index = directory_.FindServerByRow(static_cast<int32_t>(event.GetIndex()));
    if (index != -1)
        ShowServerDetails(index);
}

void ServerBrowser::OnServerDeselected(wxListEvent&)
{
    host_.EnableJoin(false);
}

long ServerBrowser::RowToJoin() const
{
    return serverList_->GetNextItem(-1, wxLIST_NEXT_ALL, wxLIST_STATE_SELECTED);
}

const ServerRecord* ServerBrowser::ServerForRow(long row) const
{
    if (row < 0)
        return nullptr;
    const int index = directory_.FindServerByRow(static_cast<int32_t>(row));
    return index == -1 ? nullptr : &directory_.Server(index);
}

#include "ServerBrowser.h"

#include <wx/app.h>

#ifdef _WIN32
#include <winsock2.h>
#else
#include <sys/socket.h>
#endif

#include <algorithm>

#include "base/WxTextBytes.h"
#include "browser/ServerAddress.h"
#include "browser/ServerListCtrl.h"
#include "browser/ServerViewText.h"
#include "browser/StatusReply.h"

namespace {

// Reading the global link: what one notification takes in at most before the
// loop gets a turn again (the socket notifies anew while bytes are waiting).
// 16 KB are some 600 announcements, a few milliseconds of work.
constexpr size_t kGlobalReadChunk = 16 * 1024;
constexpr size_t kGlobalReadPerEvent = 16 * 1024;

// Status replies: one notification may stand for many waiting datagrams.
// They are read in one batch, stamped on arrival before any is handled, so
// that handling them does not count as ping. A reply costs some 10-20 us to
// handle, so one notification takes only as many as keep the loop turning
// every few milliseconds (the socket notifies again while replies are
// waiting).
constexpr size_t kRepliesPerEvent = 128;

// Asked for the query socket; the system may grant less.
constexpr int kQueryReceiveBuffer = 4 << 20;

// What a waiting reply takes of the receive buffer (datagram, headers and
// the system's bookkeeping; measured on Linux: a 700-byte datagram takes
// about 2.3 KB, one of 2 KB about 4.4 KB), for a reply of up to the 2 KB
// we read. The window of outstanding queries is the number of such replies
// the buffer holds, within these bounds.
constexpr int kReplyBufferCost = 4608;
constexpr size_t kMinQueryWindow = 32;
constexpr size_t kMaxQueryWindow = 2048;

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
      session_(*this, *this, *this, kMinQueryWindow, kQueryTimeout),
      expiryTimer_([this] { session_.PumpQueries(); }),
      reconnectTimer_([this] { session_.GlobalReconnectDue(); }),
      readBuffer_(std::max(kGlobalReadChunk, kRepliesPerEvent * kMaxStatusReply))
{
    serverList_->ShowDirectory(&session_.Directory());
    serverList_->Bind(wxEVT_IDLE, &ServerBrowser::OnIdle, this);

    // Both sockets read without waiting: a read never enters a nested event
    // loop from inside a handler, and a notification is read until nothing
    // more is waiting.
    globalSocket_.reset(new wxSocketClient(wxSOCKET_NOWAIT));
    socketEvents_.Bind(wxEVT_SOCKET, [this](wxSocketEvent& event) { OnGlobalSocketEvent(event); }, kGlobalSocketId);
    socketEvents_.Bind(wxEVT_SOCKET, [this](wxSocketEvent& event) { OnQuerySocketEvent(event); }, kQuerySocketId);
    globalSocket_->SetEventHandler(socketEvents_, kGlobalSocketId);
    globalSocket_->SetNotify(kNotifications);
    globalSocket_->Notify(true);

    wxIPV4address local;
    local.AnyAddress();
    local.Service(0);
    querySocket_.reset(new wxDatagramSocket(local, wxSOCKET_NOWAIT));
    if (querySocket_->IsOk()) {
        SetQueryReceiveBuffer(kQueryReceiveBuffer);
        querySocket_->SetEventHandler(socketEvents_, kQuerySocketId);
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
    session_.SetQueryWindow(std::clamp(fits, kMinQueryWindow, kMaxQueryWindow));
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
// The global socket

GlobalLinkPort::ConnectStart ServerBrowser::StartConnect()
{
    ++globalGeneration_;
    globalSocket_->SetClientData(GlobalTag());
    wxIPV4address address;
    const bool resolved = address.Hostname(BytesToWx(endpoints_.host)) && address.Service(endpoints_.globalPort);
    if (resolved && globalSocket_->Connect(address, false))
        return ConnectStart::Connected;
    if (!resolved || globalSocket_->LastError() != wxSOCKET_WOULDBLOCK)
        return ConnectStart::Failed;
    return ConnectStart::Pending;
}

void ServerBrowser::Close()
{
    ++globalGeneration_;
    globalSocket_->SetClientData(GlobalTag());
    globalSocket_->Close();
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
            session_.GlobalConnected();
        break;
    case wxSOCKET_LOST:
        if (event.GetClientData() == GlobalTag())
            session_.GlobalLost();
        break;
    default:
        break;
    }
}

void ServerBrowser::ReadGlobalSocket()
{
    size_t total = 0;
    while (total < kGlobalReadPerEvent) {
        globalSocket_->Read(readBuffer_.data(), kGlobalReadChunk);
        const size_t n = globalSocket_->LastCount();
        if (n == 0)
            break;
        total += n;
        session_.GlobalInput(std::string_view(readBuffer_.data(), n));
    }
}

// ---------------------------------------------------------------------------
// The query socket

void ServerBrowser::SendQueries(const std::vector<uint32_t>& addresses, std::vector<SendResult>& results)
{
    // One system call for the lot, straight to the socket's descriptor: a
    // send through wxDatagramSocket re-arms the socket's output watch every
    // time, which costs more than the send itself.
    if (!querySocket_->IsOk()) {
        results.assign(addresses.size(), SendResult::Failed);
        return;
    }
    datagram_batch::SendToEach(static_cast<std::intptr_t>(querySocket_->GetSocket()), kStatusQuery, addresses,
                               endpoints_.queryPort, results);
}

void ServerBrowser::WakeSoon()
{
    if (!pumpWanted_) {
        pumpWanted_ = true;
        wxWakeUpIdle();
    }
}

void ServerBrowser::WakeAt(std::optional<Clock::time_point> when)
{
    expiryTimer_.Stop();
    if (when) {
        const auto wait = std::chrono::ceil<std::chrono::milliseconds>(*when - Clock::now());
        expiryTimer_.StartOnce(static_cast<int>(std::max<long>(1, static_cast<long>(wait.count()))));
    }
}

void ServerBrowser::WaitForGlobalReconnect(std::optional<int> seconds)
{
    reconnectTimer_.Stop();
    if (!seconds)
        return;
    reconnectTimer_.StartOnce(std::max(1, *seconds) * 1000);
    host_.ShowGlobalLinkWaiting();
}

void ServerBrowser::OnIdle(wxIdleEvent& event)
{
    event.Skip();
    if (pumpWanted_) {
        pumpWanted_ = false;
        session_.PumpQueries();
    }
}

void ServerBrowser::OnQuerySocketEvent(wxSocketEvent& event)
{
    if (event.GetSocket() != querySocket_.get())
        return;
    if (event.GetSocketEvent() == wxSOCKET_INPUT)
        ReadQuerySocket();
}

void ServerBrowser::ReadQuerySocket()
{
    if (!querySocket_->IsOk())
        return;
    // Longer datagrams are cut to kMaxStatusReply bytes, the reading of them.
    const auto fd = static_cast<std::intptr_t>(querySocket_->GetSocket());
    const size_t batch =
        datagram_batch::ReceiveBatch(fd, readBuffer_.data(), kMaxStatusReply, kRepliesPerEvent, received_);
    const Clock::time_point now = Clock::now();
    datagrams_.clear();
    for (size_t i = 0; i < batch; ++i)
        datagrams_.push_back({std::string_view(readBuffer_.data() + i * kMaxStatusReply, received_[i].length),
                              received_[i].sender, now});
    if (batch)
        session_.RepliesReceived(datagrams_);
    // wx stops watching the socket when it reports input and watches it
    // again after the next read through it: the last read goes through wx.
    // One is enough (more waiting datagrams notify anew), and only one: the
    // replies it brings make room for more queries, whose replies would keep
    // a loop here going for as long as servers answer.
    wxIPV4address sender;
    querySocket_->RecvFrom(sender, readBuffer_.data(), kMaxStatusReply);
    const size_t n = querySocket_->LastCount();
    if (n > 0) {
        const std::optional<uint32_t> address = ParseDottedQuad(WxToBytes(sender.IPAddress()));
        datagrams_.assign(1, {std::string_view(readBuffer_.data(), n), address.value_or(0), Clock::now()});
        session_.RepliesReceived(datagrams_);
    }
}

// ---------------------------------------------------------------------------
// The lists

void ServerBrowser::ShowStatusLine(const std::string& text)
{
    host_.ShowStatusLine(text);
}

void ServerBrowser::RowsAppended(int32_t count)
{
    serverList_->SetRowCount(count);
}

void ServerBrowser::RowChanged(int32_t row)
{
    serverList_->RowChanged(row);
}

void ServerBrowser::RowsDeleted(const std::vector<int32_t>& rows)
{
    serverList_->DeleteRows(rows);
}

void ServerBrowser::AllRowsDeleted()
{
    serverList_->DeleteAllRows();
}

bool ServerBrowser::IsRowSelected(int32_t row) const
{
    // The row's own state: finding the selected row of a virtual list walks
    // the rows, and a reply asks this for every row it writes.
    return serverList_->IsRowSelected(row);
}

void ServerBrowser::RowsSettled()
{
    serverList_->ShowRowCountNow();
}

void ServerBrowser::ShowDetails(const ServerStatus& s)
{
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

void ServerBrowser::ClearDetails()
{
    playerList_->DeleteAllItems();
    infoList_->DeleteAllItems();
}

void ServerBrowser::OnServerSelected(wxListEvent& event)
{
    session_.ServerSelected(static_cast<int32_t>(event.GetIndex()));
}

void ServerBrowser::OnServerDeselected(wxListEvent&)
{
    session_.ServerDeselected();
}

long ServerBrowser::RowToJoin() const
{
    return serverList_->GetNextItem(-1, wxLIST_NEXT_ALL, wxLIST_STATE_SELECTED);
}

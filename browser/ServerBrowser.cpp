#include "ServerBrowser.h"

#include <wx/app.h>

#ifdef _WIN32
#include <winsock2.h>
#else
#include <sys/socket.h>
#endif

#include <algorithm>

#include "base/TextBytes.h"
#include "base/WxTextBytes.h"
#include "browser/DetailOrder.h"
#include "base/HostAddress.h"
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

// Status replies are read and stamped by the reader's thread and handled
// here in batches of kRepliesPerEvent; a reply costs some 10-20 us to
// handle, so a turn of the loop handles at most kHandleTimePerTurn of them,
// and many still waiting after it tell the pacer that replies come faster
// than they are handled.
constexpr size_t kRepliesPerEvent = 128;
constexpr auto kHandleTimePerTurn = std::chrono::milliseconds(6);
// What a waiting reply of the largest size takes of the receive buffer
// (datagram, headers and the system's bookkeeping; measured on Linux: a
// 700-byte datagram takes about 2.3 KB, one of 2 KB about 4.4 KB).
constexpr size_t kReplyBufferCost = 4608;
// Reply bytes held for the window's thread at most (some 16,000 of the
// largest replies).
constexpr size_t kMaxQueuedReplyBytes = 32u << 20;

// Asked for the query socket; the system may grant less.
constexpr int kQueryReceiveBuffer = 4 << 20;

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
      session_(*this, *this, *this), order_(session_.Directory()),
      orderTimer_([this] {
          if (orderShowWanted_)
              ShowOrderNow();
      }),
      slotTimer_([this] { DoSlotWait(slotWait_.Tick(SlotWait::Clock::now())); }),
      lookup_([this](std::function<void()> delivery) {
          // Called on the lookup's worker thread: CallAfter only queues.
          socketEvents_.CallAfter(std::move(delivery));
      }),
      expiryTimer_([this] { session_.PumpQueries(); }),
      reconnectTimer_([this] { session_.GlobalReconnectDue(); }),
      readBuffer_(kGlobalReadChunk)
{
    serverList_->ShowDirectory(&session_.Directory());
    serverList_->ShowOrder(&order_);
    order_.ShowFavourites(&saved_);
    serverList_->Bind(wxEVT_IDLE, &ServerBrowser::OnIdle, this);
    serverList_->Bind(wxEVT_LIST_COL_CLICK, [this](wxListEvent& e) { ServerHeaderClicked(e.GetColumn()); });
    playerList_->Bind(wxEVT_LIST_COL_CLICK, [this](wxListEvent& e) { PlayerHeaderClicked(e.GetColumn()); });
    infoList_->Bind(wxEVT_LIST_COL_CLICK, [this](wxListEvent& e) { RuleHeaderClicked(e.GetColumn()); });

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
        dropsWatched_ = datagram_batch::WatchDrops(static_cast<std::intptr_t>(querySocket_->GetSocket()));
        StartReader();
    }
}

ServerBrowser::~ServerBrowser()
{
    // No reply or lookup is handled from here on; the socket outlives the
    // reader's thread.
    lookup_.Cancel();
    alive_.reset();
    reader_.reset();
    serverList_->Unbind(wxEVT_IDLE, &ServerBrowser::OnIdle, this);
    serverList_->ShowDirectory(nullptr);
    serverList_->ShowOrder(nullptr);
    slotTimer_.Stop();
    orderTimer_.Stop();
    globalSocket_->Close();
}

void ServerBrowser::SetQueryReceiveBuffer(int bytes)
{
    if (querySocket_->IsOk())
        querySocket_->SetOption(SOL_SOCKET, SO_RCVBUF, &bytes, sizeof bytes);
    session_.QueryBufferGranted(static_cast<size_t>(std::max(bytes, 0)),
                                static_cast<size_t>(std::max(QueryReceiveBufferSize(), 0)));
    // The reader's sense of a crowded socket goes by the buffer.
    if (reader_) {
        reader_.reset();
        StartReader();
    }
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
    if (const std::optional<uint32_t> address = NumericIPv4(endpoints_.host))
        return ConnectTo(*address);
    // The lookup's outcome comes back on this thread; a disconnect in the
    // meantime cancels it (Close).
    lookup_.Start(endpoints_.host, [this](HostLookup::Outcome outcome, uint32_t address) {
        if (outcome != HostLookup::Outcome::Found) {
            session_.GlobalLookupFailed(outcome == HostLookup::Outcome::TimedOut);
            return;
        }
        switch (ConnectTo(address)) {
        case ConnectStart::Connected:
            session_.GlobalConnected();
            break;
        case ConnectStart::Failed:
            session_.GlobalLost();
            break;
        default:
            break;
        }
    });
    return ConnectStart::LookingUp;
}

GlobalLinkPort::ConnectStart ServerBrowser::ConnectTo(uint32_t ipv4)
{
    wxIPV4address address;
    // A dotted address: the toolkit looks nothing up.
    const bool ok = address.Hostname(BytesToWx(DottedQuad(ipv4))) && address.Service(endpoints_.globalPort);
    if (ok && globalSocket_->Connect(address, false))
        return ConnectStart::Connected;
    if (!ok || globalSocket_->LastError() != wxSOCKET_WOULDBLOCK)
        return ConnectStart::Failed;
    return ConnectStart::Pending;
}

void ServerBrowser::Close()
{
    lookup_.Cancel();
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

std::optional<QueryPort::Clock::time_point> ServerBrowser::OldestUnhandledReply() const
{
    return reader_ ? reader_->OldestWaiting() : std::nullopt;
}

void ServerBrowser::OnIdle(wxIdleEvent& event)
{
    event.Skip();
    if (orderShowWanted_ && !orderTimer_.IsRunning()) {
        const auto since = std::chrono::steady_clock::now() - lastOrderShow_;
        if (since >= kOrderShowEvery)
            ShowOrderNow();
        else
            orderTimer_.StartOnce(static_cast<int>(
                std::max<long>(1, std::chrono::ceil<std::chrono::milliseconds>(kOrderShowEvery - since).count())));
    }
    if (pumpWanted_) {
        pumpWanted_ = false;
        session_.PumpQueries();
    }
}

void ServerBrowser::OnQuerySocketEvent(wxSocketEvent&)
{
    // The reader's thread reads the socket; wx does not watch it.
}

void ServerBrowser::StartReader()
{
    // Runs on the reader's thread: only posts the handling to the window's
    // thread, where a browser already gone is seen by the token.
    std::weak_ptr<int> alive = alive_;
    auto wake = [this, alive] {
        socketEvents_.CallAfter([this, alive] {
            if (alive.lock())
                HandleReplies();
        });
    };
    // The buffer's room for the largest replies, about half its room for
    // the usual ones (Linux reports the room for data and bookkeeping
    // together). Less is hit by the bursts of replies any path delivers now
    // and then.
    const size_t crowdedAt =
        std::max<size_t>(16, static_cast<size_t>(std::max(QueryReceiveBufferSize(), 0)) / kReplyBufferCost);
    reader_ = std::make_unique<ReplyReader>(static_cast<std::intptr_t>(querySocket_->GetSocket()), kMaxStatusReply,
                                            kMaxQueuedReplyBytes, crowdedAt, dropsWatched_, wake);
}

void ServerBrowser::HandleReplies()
{
    // Runs on the window's thread. The replies are handled in turns of a few
    // milliseconds, so that the loop paints and takes input between them.
    const Clock::time_point start = Clock::now();
    size_t waiting = 0;
    do {
        ReplyReader::Signs signs;
        taken_.clear();
        waiting = reader_->Take(kRepliesPerEvent, taken_, signs);
        if (signs.dropped)
            session_.RepliesDropped(signs.dropped);
        if (signs.crowded)
            session_.RepliesCrowded();
        datagrams_.clear();
        for (const ReplyReader::Datagram& d : taken_)
            datagrams_.push_back({d.bytes, d.sender, d.receivedAt});
        if (!datagrams_.empty())
            session_.RepliesReceived(datagrams_);
    } while (waiting && Clock::now() - start < kHandleTimePerTurn);
    if (waiting) {
        session_.RepliesWaiting(waiting);
        std::weak_ptr<int> alive = alive_;
        socketEvents_.CallAfter([this, alive] {
            if (alive.lock())
                HandleReplies();
        });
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
    SlotReplyIn(count - 1);
    if (!order_.Active()) {
        serverList_->SetRowCount(count);
        return;
    }
    order_.RowsAppended(count);
    OrderChanged();
}

void ServerBrowser::RowChanged(int32_t row)
{
    SlotReplyIn(row);
    if (!order_.Active()) {
        serverList_->RowChanged(row);
        return;
    }
    order_.RowChanged(row);
    OrderChanged();
}

void ServerBrowser::RowsDeleted(const std::vector<int32_t>& rows)
{
    if (!order_.Active()) {
        serverList_->DeleteRows(rows);
        return;
    }
    order_.RowsDeleted(rows);
    OrderChanged();
}

void ServerBrowser::AllRowsDeleted()
{
    order_.AllRowsDeleted();
    orderShowWanted_ = false;
    orderTimer_.Stop();
    listSelected_ = -1;
    serverList_->DeleteAllRows();
}

bool ServerBrowser::IsRowSelected(int32_t row) const
{
    if (order_.Active())
        return row >= 0 && order_.SelectedRow() == row;
    // The row's own state: finding the selected row of a virtual list walks
    // the rows, and a reply asks this for every row it writes.
    return serverList_->IsRowSelected(row);
}

void ServerBrowser::RowsSettled()
{
    if (order_.Active())
        ShowOrderNow();
    else
        serverList_->ShowRowCountNow();
}

// ---------------------------------------------------------------------------
// Waiting for a slot

void ServerBrowser::WaitForSlot(const ServerRecord& server)
{
    // Shown text, so that the notice around it stays one text.
    slotWaitName_ = DisplayUtf8(server.status.Field(StatusField::HostName));
    if (slotWaitName_.empty())
        slotWaitName_ = DisplayUtf8(server.address + ":" + server.port);
    DoSlotWait(slotWait_.Start(server.address, server.port, SlotWait::Clock::now()));
}

void ServerBrowser::SlotReplyIn(int32_t row)
{
    if (!slotWait_.Waiting() || row < 0)
        return;
    const int index = Directory().FindServerByRow(row);
    if (index < 0)
        return;
    const ServerRecord& server = Directory().Server(index);
    if (server.address != slotWait_.Address() || server.port != slotWait_.Port())
        return;
    // The session asks whether the row is selected next; the launch comes
    // once the reply is handled.
    const SlotWait::Action action = slotWait_.Reply(server.status.Field(StatusField::NumPlayers),
                                                    server.status.Field(StatusField::MaxPlayers),
                                                    SlotWait::Clock::now());
    if (action != SlotWait::Action::Nothing) {
        const std::string address = server.address, port = server.port;
        serverList_->CallAfter([this, alive = std::weak_ptr<int>(alive_), action, address, port] {
            if (alive.expired())
                return;
            if (action == SlotWait::Action::Launch) {
                host_.ShowBrowserNotice("");
                host_.StartWaitedGame(address, port);
            } else {
                DoSlotWait(action);
            }
        });
    }
}

void ServerBrowser::DoSlotWait(SlotWait::Action action)
{
    slotTimer_.Stop();
    switch (action) {
    case SlotWait::Action::Nothing:
        break;
    case SlotWait::Action::Ask: {
        const int index = Directory().FindServerByAddress(slotWait_.Address(), slotWait_.Port());
        if (index < 0) {
            DoSlotWait(slotWait_.ServerGone());
            return;
        }
        session_.SendStatusQuery(index);
        break;
    }
    case SlotWait::Action::Launch:
        host_.ShowBrowserNotice("");
        host_.StartWaitedGame(slotWait_.Address(), slotWait_.Port());
        return;
    case SlotWait::Action::Ended:
        switch (slotWait_.LastReason()) {
        case SlotWait::Reason::TimedOut:
            host_.ShowBrowserNotice("No slot came free on " + slotWaitName_ + " in 15 minutes; stopped waiting.");
            break;
        case SlotWait::Reason::ServerGone:
            host_.ShowBrowserNotice(slotWaitName_ + " is no longer listed; stopped waiting for a slot.");
            break;
        default: host_.ShowBrowserNotice(""); break;
        }
        return;
    }
    if (slotWait_.Waiting()) {
        host_.ShowBrowserNotice("Waiting for a slot on " + slotWaitName_ + "\xE2\x80\xA6 (Cancel)");
        if (const auto next = slotWait_.NextTick()) {
            const auto wait = std::chrono::ceil<std::chrono::milliseconds>(*next - SlotWait::Clock::now());
            slotTimer_.StartOnce(static_cast<int>(std::max<long>(1, static_cast<long>(wait.count()))));
        }
    }
}

void ServerBrowser::SelectRow(int32_t row)
{
    if (order_.Active()) {
        order_.SelectRow(row);
        ShowOrderNow();
        if (order_.SelectedRow() == row)
            session_.ServerSelected(row);
        return;
    }
    serverList_->ShowRowCountNow();
    if (row >= 0 && row < serverList_->GetItemCount())
        serverList_->SetItemState(row, wxLIST_STATE_SELECTED | wxLIST_STATE_FOCUSED,
                                  wxLIST_STATE_SELECTED | wxLIST_STATE_FOCUSED);
}

// ---------------------------------------------------------------------------
// Kept servers

void ServerBrowser::KeepSavedServersIn(std::string path)
{
    savedPath_ = std::move(path);
    saved_ = ReadSavedServersFile(savedPath_).value_or(SavedServers{});
}

void ServerBrowser::SetFavourite(const ServerRecord& server, bool on)
{
    const std::string address = server.address, port = server.port;
    if (!saved_.SetFavourite({address, port}, on))
        return;
    if (!savedPath_.empty() && !WriteSavedServersFile(savedPath_, saved_))
        host_.ShowBrowserNotice("The favourites could not be written to " + savedPath_ + ".");
    const int index = Directory().FindServerByAddress(address, port);
    if (order_.Active() && index >= 0 && Directory().RowOf(index) >= 0) {
        order_.RowChanged(Directory().RowOf(index));
        ShowOrderNow();
    }
}

void ServerBrowser::NoteJoin(const std::string& address, const std::string& port)
{
    const int index = Directory().FindServerByAddress(address, port);
    std::string name = index >= 0 ? std::string(Directory().Server(index).status.Field(StatusField::HostName)) : "";
    const auto now = std::chrono::duration_cast<std::chrono::seconds>(
        std::chrono::system_clock::now().time_since_epoch());
    saved_.NoteJoin({address, port}, std::move(name), now.count());
    if (!savedPath_.empty() && !WriteSavedServersFile(savedPath_, saved_))
        host_.ShowBrowserNotice("The recent servers could not be written to " + savedPath_ + ".");
}

long ServerBrowser::RowOfServer(const std::string& address, const std::string& port) const
{
    const int index = Directory().FindServerByAddress(address, port);
    const int32_t row = index >= 0 ? Directory().RowOf(index) : -1;
    return row < 0 ? -1 : order_.ItemOf(row);
}

void ServerBrowser::OrderChanged()
{
    // Replies come in batches; the list is rearranged once per batch, when
    // the loop has nothing else to do.
    if (!orderShowWanted_) {
        orderShowWanted_ = true;
        wxWakeUpIdle();
    }
}

void ServerBrowser::ShowOrderNow()
{
    orderShowWanted_ = false;
    orderTimer_.Stop();
    lastOrderShow_ = std::chrono::steady_clock::now();
    const long before = listSelected_;
    const int32_t selected = order_.SelectedItem();
    serverList_->ShowItems(order_.Size(), before, selected);
    listSelected_ = selected;
    // The selected server left the view: the list has no selection now.
    if (before != -1 && selected == -1)
        session_.ServerDeselected();
}

void ServerBrowser::ChangeOrder(const std::function<void()>& change)
{
    const bool wasActive = order_.Active();
    const long listSelected = wasActive ? listSelected_ : serverList_->SelectedItem();
    const int32_t selectedRow = wasActive ? order_.SelectedRow() : static_cast<int32_t>(listSelected);
    change();
    ShowSortArrow(serverList_, order_.Sort());
    if (order_.Active()) {
        if (!wasActive) {
            order_.SelectRow(selectedRow);
            listSelected_ = listSelected;
        }
        ShowOrderNow();
        return;
    }
    if (wasActive) {
        // Back to every row in arrival order.
        orderShowWanted_ = false;
        orderTimer_.Stop();
        serverList_->ShowItems(Directory().RowCount(), listSelected, selectedRow);
        listSelected_ = -1;
    }
}

void ServerBrowser::SetServerFilter(const ServerFilter& filter)
{
    if (!(filter == order_.Filter()))
        ChangeOrder([&] { order_.SetFilter(filter); });
}

void ServerBrowser::SetServerSort(ListSort sort)
{
    ChangeOrder([&] { order_.SetSort(sort); });
}

void ServerBrowser::SelectFirstServer()
{
    if (serverList_->GetItemCount() == 0 && serverList_->RowCount() > 0)
        serverList_->ShowRowCountNow();
    if (serverList_->GetItemCount() == 0)
        return;
    serverList_->SetItemState(0, wxLIST_STATE_SELECTED | wxLIST_STATE_FOCUSED,
                              wxLIST_STATE_SELECTED | wxLIST_STATE_FOCUSED);
    serverList_->EnsureVisible(0);
}

const ServerRecord* ServerBrowser::ServerForRow(long row) const
{
    if (!order_.Active())
        return session_.ServerForRow(row);
    if (row < 0 || row > INT32_MAX)
        return nullptr;
    return session_.ServerForRow(order_.RowAt(static_cast<int32_t>(row)));
}

void ServerBrowser::ShowSortArrow(wxListCtrl* list, ListSort sort)
{
    if (sort.Active())
        list->ShowSortIndicator(sort.column, sort.direction == SortDirection::Ascending);
    else if (list->GetSortIndicator() != -1)
        list->RemoveSortIndicator();
}

void ServerBrowser::PlayerHeaderClicked(int column)
{
    playerSort_ = NextSort(playerSort_, column);
    ShowSortArrow(playerList_, playerSort_);
    if (details_)
        FillDetails();
}

void ServerBrowser::RuleHeaderClicked(int column)
{
    ruleSort_ = NextSort(ruleSort_, column);
    ShowSortArrow(infoList_, ruleSort_);
    if (details_)
        FillDetails();
}

void ServerBrowser::ShowDetails(const ServerStatus& s)
{
    details_ = s;
    FillDetails();
}

void ServerBrowser::FillDetails()
{
    const ServerStatus& s = *details_;
    playerList_->DeleteAllItems();
    infoList_->DeleteAllItems();
    long i = 0;
    for (int player : PlayerRowOrder(s, playerSort_)) {
        const PlayerRecord& p = s.players[static_cast<size_t>(player)];
        playerList_->InsertItem(i, Shown(PlayerRowCell(p, PlayerColumnName)));
        for (int column = PlayerColumnScore; column < PlayerColumnCount; ++column)
            playerList_->SetItem(i, column, Shown(PlayerRowCell(p, column)));
        ++i;
    }
    const std::vector<RuleRow> rules = RuleRows(s);
    i = 0;
    for (int rule : RuleRowOrder(rules, ruleSort_)) {
        infoList_->InsertItem(i, BytesToWx(rules[static_cast<size_t>(rule)].key));
        infoList_->SetItem(i, 1, Shown(rules[static_cast<size_t>(rule)].value));
        ++i;
    }
}

void ServerBrowser::ClearDetails()
{
    details_.reset();
    playerList_->DeleteAllItems();
    infoList_->DeleteAllItems();
}

void ServerBrowser::OnServerSelected(wxListEvent& event)
{
    const auto item = static_cast<int32_t>(event.GetIndex());
    if (!order_.Active()) {
        session_.ServerSelected(item);
        return;
    }
    order_.SelectItem(item);
    listSelected_ = item;
    if (const int32_t row = order_.RowAt(item); row >= 0)
        session_.ServerSelected(row);
}

void ServerBrowser::OnServerDeselected(wxListEvent&)
{
    order_.SelectItem(-1);
    listSelected_ = -1;
    session_.ServerDeselected();
}

long ServerBrowser::RowToJoin() const
{
    if (order_.Active())
        return order_.SelectedItem();
    return serverList_->GetNextItem(-1, wxLIST_NEXT_ALL, wxLIST_STATE_SELECTED);
}

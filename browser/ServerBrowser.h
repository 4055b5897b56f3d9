#pragma once
// The server browser's window and socket glue: the global socket, the query
// socket (their notifications carry kGlobalSocketId and kQuerySocketId), the
// "ServerList" and the two detail lists, wired to a BrowserSession, which
// makes every decision. One object, owned by the main window, which routes
// the browser's menu items, tools and list selection to it; the sockets'
// notifications come straight here.
#include <wx/listctrl.h>
#include <wx/socket.h>

#include <cstdint>
#include <functional>
#include <optional>
#include <deque>
#include <memory>
#include <string>
#include <vector>

#include "base/HostLookup.h"
#include "base/ServerEndpoints.h"
#include "browser/BrowserHost.h"
#include "browser/BrowserPorts.h"
#include "browser/BrowserSession.h"
#include "browser/BrowserView.h"
#include "browser/CallbackTimer.h"
#include "browser/DatagramBatch.h"
#include "browser/SavedServers.h"
#include "browser/ServerListOrder.h"
#include "browser/SlotWait.h"
#include "browser/SortOrder.h"
#include "browser/ReplyReader.h"

class ServerListCtrl;

class ServerBrowser : private BrowserView, private GlobalLinkPort, private QueryPort {
public:
    static constexpr int kGlobalSocketId = 1003;
    static constexpr int kQuerySocketId = 1004;

    // The three lists must outlive this object.
    ServerBrowser(BrowserHost& host, ServerListCtrl* serverList, wxListCtrl* playerList, wxListCtrl* infoList,
                  const ServerEndpoints& endpoints);
    ~ServerBrowser() override;
    ServerBrowser(const ServerBrowser&) = delete;
    ServerBrowser& operator=(const ServerBrowser&) = delete;

    // Connect Global Server or the global tool checked; Disconnect Global
    // Server or the global tool unchecked.
    void ConnectGlobalServer() { session_.ConnectGlobalServer(); }
    void DisconnectGlobalServer() { session_.DisconnectGlobalServer(); }

    void SendStatusQuery(int index) { session_.SendStatusQuery(index); }
    // The Refresh menu item and tool.
    void RefreshServers() { session_.RefreshServers(); }

    void OnServerSelected(wxListEvent& event);
    void OnServerDeselected(wxListEvent& event);

    // The selected row of the server list, or -1: the row that Join and
    // the join menu item mean. An activated row comes with its event.
    long RowToJoin() const;
    // The server shown in this row of the list, or null.
    const ServerRecord* ServerForRow(long row) const;

    // What the server list shows and in which order. With neither set, its
    // rows are every answering server in the order of their first replies.
    void SetServerFilter(const ServerFilter& filter);
    const ServerFilter& Filter() const { return order_.Filter(); }
    void SetServerSort(ListSort sort);
    ListSort ServerSort() const { return order_.Sort(); }
    // A click on a header of the server, player or rule list.
    void ServerHeaderClicked(int column) { SetServerSort(NextSort(order_.Sort(), column)); }
    void PlayerHeaderClicked(int column);
    void RuleHeaderClicked(int column);
    ListSort PlayerSort() const { return playerSort_; }
    ListSort RuleSort() const { return ruleSort_; }
    // Selects the first item of the server list, as a click on it would.
    void SelectFirstServer();

    // Waiting for a slot on a full server (the status bar tells the state):
    // the server is asked every few seconds, and the game starts through
    // the host once a reply shows a free slot.
    void WaitForSlot(const ServerRecord& server);
    void CancelSlotWait() { DoSlotWait(slotWait_.Cancel()); }
    // The user started the game himself: a wait ends.
    void GameStarted() { DoSlotWait(slotWait_.JoinedOtherwise()); }
    bool WaitingForSlot() const { return slotWait_.Waiting(); }

    // The player's favourites and recently joined servers, read from this
    // file now and written to it whenever they change.
    void KeepSavedServersIn(std::string path);
    const SavedServers& Saved() const { return saved_; }
    void SetFavourite(const ServerRecord& server, bool on);
    // The game was started joined to this server.
    void NoteJoin(const std::string& address, const std::string& port);
    // The list's row of the listed server with this address and port, -1
    // when the global server does not list it or the list does not show it.
    long RowOfServer(const std::string& address, const std::string& port) const;

    const BrowserSession& Session() const { return session_; }
    const ServerDirectory& Directory() const { return session_.Directory(); }
    // Queries not sent yet, and sent but neither answered nor timed out.
    size_t WaitingQueries() const { return session_.WaitingQueries(); }
    size_t OutstandingQueries() const { return session_.OutstandingQueries(); }
    // The receive buffer the system granted the query socket, in bytes.
    int QueryReceiveBufferSize() const;

    // How fast queries go out: a measuring aid.
    void SetQueryPacing(const QueryPacer::Tuning& pacing) { session_.SetQueryPacing(pacing); }
    // Asks for another receive buffer (the system may grant less).
    void SetQueryReceiveBuffer(int bytes);
    // Whether the system reports replies it dropped at the query socket.
    bool WatchesDrops() const { return dropsWatched_; }

private:
    // BrowserView.
    void EnableRefresh(bool on) override { host_.EnableRefresh(on); }
    void EnableJoin(bool on) override { host_.EnableJoin(on); }
    void ShowGlobalLinkState(bool on) override { host_.ShowGlobalLinkState(on); }
    void WaitForGlobalReconnect(std::optional<int> seconds) override;
    void ShowAlertLine(const std::string& text, bool createPage) override { host_.ShowAlertLine(text, createPage); }
    void ShowStatusLine(const std::string& text) override;
    void RowsAppended(int32_t count) override;
    void RowChanged(int32_t row) override;
    void RowsDeleted(const std::vector<int32_t>& rows) override;
    void AllRowsDeleted() override;
    bool IsRowSelected(int32_t row) const override;
    void RowsSettled() override;
    void SelectRow(int32_t row) override;
    void ShowDetails(const ServerStatus& status) override;
    void ClearDetails() override;

    // GlobalLinkPort.
    ConnectStart StartConnect() override;
    void Close() override;
    std::string HostName() const override { return endpoints_.host; }
    ConnectStart ConnectTo(uint32_t ipv4);

    // QueryPort.
    void SendQueries(const std::vector<uint32_t>& addresses, std::vector<SendResult>& results) override;
    void WakeSoon() override;
    void WakeAt(std::optional<Clock::time_point> when) override;
    std::optional<Clock::time_point> OldestUnhandledReply() const override;

    // Rearranges the server list after its order changed, at once or when
    // the loop is idle.
    void OrderChanged();
    void ShowOrderNow();
    void ChangeOrder(const std::function<void()>& change);
    void FillDetails();
    void DoSlotWait(SlotWait::Action action);
    // A reply stored in this row: the server waited for may have a slot.
    void SlotReplyIn(int32_t row);
    static void ShowSortArrow(wxListCtrl* list, ListSort sort);

    void OnGlobalSocketEvent(wxSocketEvent& event);
    void OnQuerySocketEvent(wxSocketEvent& event);
    void ReadGlobalSocket();
    void StartReader();
    void HandleReplies();
    void OnIdle(wxIdleEvent& event);
    void* GlobalTag() const { return reinterpret_cast<void*>(globalGeneration_); }

    struct SocketDestroyer {
        void operator()(wxSocketBase* s) const;
    };

    BrowserHost& host_;
    ServerListCtrl* serverList_;
    wxListCtrl* playerList_;
    wxListCtrl* infoList_;
    ServerEndpoints endpoints_;

    BrowserSession session_;
    ServerListOrder order_;
    bool orderShowWanted_ = false;
    // While the order is active: the item the list shows selected.
    long listSelected_ = -1;
    // The list is rearranged at most this often while replies come in.
    static constexpr auto kOrderShowEvery = std::chrono::milliseconds(50);
    std::chrono::steady_clock::time_point lastOrderShow_{};
    CallbackTimer orderTimer_;
    ListSort playerSort_, ruleSort_;
    // The selected server's status, as the detail lists show it.
    std::optional<ServerStatus> details_;
    SavedServers saved_;
    std::string savedPath_;
    SlotWait slotWait_;
    std::string slotWaitName_;
    CallbackTimer slotTimer_;
    HostLookup lookup_;
    CallbackTimer expiryTimer_;
    // The next connect of a global link that dropped.
    CallbackTimer reconnectTimer_;
    bool pumpWanted_ = false;

    // Receives the two sockets' notifications; it outlives the sockets, and
    // notifications still queued for them go with it.
    wxEvtHandler socketEvents_;
    std::unique_ptr<wxSocketClient, SocketDestroyer> globalSocket_;
    std::unique_ptr<wxDatagramSocket, SocketDestroyer> querySocket_;
    // Every connect and disconnect starts a new generation; the socket's
    // events carry the generation they belong to, so that a notification
    // still queued from an earlier connection does nothing to the current one.
    uintptr_t globalGeneration_ = 1;

    bool dropsWatched_ = false;
    uint32_t dropCounter_ = 0;  // the system's count of replies dropped

    std::vector<char> readBuffer_;  // of the global socket
    std::unique_ptr<ReplyReader> reader_;
    // Gone with the browser: a handling posted by the reader then does nothing.
    std::shared_ptr<int> alive_ = std::make_shared<int>(0);
    std::deque<ReplyReader::Datagram> taken_;
    std::vector<StatusDatagram> datagrams_;
};

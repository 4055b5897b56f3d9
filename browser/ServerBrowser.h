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
#include <memory>
#include <string>
#include <vector>

#include "base/ServerEndpoints.h"
#include "browser/BrowserHost.h"
#include "browser/BrowserPorts.h"
#include "browser/BrowserSession.h"
#include "browser/BrowserView.h"
#include "browser/CallbackTimer.h"
#include "browser/DatagramBatch.h"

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
    // The server shown in this row, or null.
    const ServerRecord* ServerForRow(long row) const { return session_.ServerForRow(row); }

    const BrowserSession& Session() const { return session_; }
    const ServerDirectory& Directory() const { return session_.Directory(); }
    // Queries not sent yet, and sent but neither answered nor timed out.
    size_t WaitingQueries() const { return session_.WaitingQueries(); }
    size_t OutstandingQueries() const { return session_.OutstandingQueries(); }
    // The receive buffer the system granted the query socket, in bytes.
    int QueryReceiveBufferSize() const;

    // How many queries may be outstanding (0: no limit). Set from the
    // receive buffer the system grants; changing it is a measuring aid.
    size_t QueryWindow() const { return session_.QueryWindow(); }
    void SetQueryWindow(size_t window) { session_.SetQueryWindow(window); }
    // Asks for another receive buffer and sizes the window to it.
    void SetQueryReceiveBuffer(int bytes);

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
    void ShowDetails(const ServerStatus& status) override;
    void ClearDetails() override;

    // GlobalLinkPort.
    ConnectStart StartConnect() override;
    void Close() override;

    // QueryPort.
    void SendQueries(const std::vector<uint32_t>& addresses, std::vector<SendResult>& results) override;
    void WakeSoon() override;
    void WakeAt(std::optional<Clock::time_point> when) override;

    void OnGlobalSocketEvent(wxSocketEvent& event);
    void OnQuerySocketEvent(wxSocketEvent& event);
    void ReadGlobalSocket();
    void ReadQuerySocket();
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

    std::vector<char> readBuffer_;
    std::vector<datagram_batch::Received> received_;
    std::vector<StatusDatagram> datagrams_;
};

#pragma once
// The game server browser: the link to the global server, the status
// queries and the three server views, on top of the server directory. One
// object, owned by the main window, which routes to it the events of the
// global socket (1003), the query socket (1004), the "ServerList" (1011)
// and the browser's menu items and tools.
#include <wx/listctrl.h>
#include <wx/socket.h>

#ifdef _WIN32
#include "browser/BatchedDatagramsWindows.h"
#else
#include <netinet/in.h>
#include <sys/socket.h>
#endif

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "app/ServerEndpoints.h"
#include "browser/BrowserHost.h"
#include "browser/CallbackTimer.h"
#include "browser/GlobalLinkUpdate.h"
#include "browser/GlobalStreamBuffer.h"
#include "browser/QueryPacer.h"
#include "browser/QueryWatch.h"
#include "browser/ServerDirectory.h"

class ServerListCtrl;

class ServerBrowser : private GlobalLinkSink {
public:
    static constexpr int kGlobalSocketId = 1003;
    static constexpr int kQuerySocketId = 1004;

    // The three lists must outlive this object.
    ServerBrowser(BrowserHost& host, ServerListCtrl* serverList, wxListCtrl* playerList, wxListCtrl* infoList,
                  const ServerEndpoints& endpoints);
    ~ServerBrowser() override;
    ServerBrowser(const ServerBrowser&) = delete;
    ServerBrowser& operator=(const ServerBrowser&) = delete;

    // Global server link: menu 1076 and tool 1059 checked; menu 1077, tool
    // 1059 unchecked and the lost notification.
    void ConnectGlobalServer();
    void DisconnectGlobalServer();
    void OnGlobalSocketEvent(wxSocketEvent& event);

    // Asks the server at this directory index for its status. The query
    // joins the waiting queries, which go out as soon as the number of
    // outstanding ones allows (QueryPacer); its stop watch starts when it is
    // sent.
    void SendStatusQuery(int index);
    // Menu 1071 and tool 1063.
    void RefreshServers();
    void OnQuerySocketEvent(wxSocketEvent& event);

    // Views.
    void ShowServerRow(int index);
    void ShowServerDetails(int index);
    void OnServerSelected(wxListEvent& event);
    void OnServerDeselected(wxListEvent& event);

    // The selected row of the server list, or -1: the row that Join and
    // the join menu item mean. An activated row comes with its event.
    long RowToJoin() const;
    // The server shown in this row, or null.
    const ServerRecord* ServerForRow(long row) const;

    const ServerDirectory& Directory() const { return directory_; }
    // Queries not sent yet, and sent but neither answered nor timed out.
    size_t WaitingQueries() const { return pacer_.Waiting(); }
    size_t OutstandingQueries() const { return pacer_.Outstanding(); }
    // The receive buffer the system granted the query socket, in bytes.
    int QueryReceiveBufferSize() const;

    // How many queries may be outstanding (0: no limit). Set from the
    // receive buffer the system grants; changing it is a measuring aid.
    size_t QueryWindow() const { return pacer_.Window(); }
    void SetQueryWindow(size_t window) { pacer_.SetWindow(window); }
    // Asks for another receive buffer and sizes the window to it.
    void SetQueryReceiveBuffer(int bytes);

private:
    // GlobalLinkSink.
    void QueryServer(int index) override;
    void DeleteServerRows(const std::vector<int32_t>& rows) override;

    void OnGlobalConnected();
    void ReadGlobalSocket();
    void ReadQuerySocket();
    size_t ReceiveRound();
    void HandleDatagrams();
    void PumpQueries();
    std::vector<QueryPacer::Entry> SendQueries(std::vector<QueryPacer::Entry> entries);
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

    ServerDirectory directory_;
    GlobalStreamBuffer globalBuffer_;
    QueryPacer pacer_;
    CallbackTimer expiryTimer_;

    std::unique_ptr<wxSocketClient, SocketDestroyer> globalSocket_;
    std::unique_ptr<wxDatagramSocket, SocketDestroyer> querySocket_;
    // Every connect and disconnect starts a new generation; the socket's
    // events carry the generation they belong to, so that a notification
    // still queued from an earlier connection does nothing to the current one.
    uintptr_t globalGeneration_ = 1;

    std::vector<char> readBuffer_;
    struct Datagram {
        size_t offset, length;
        std::string sender;
        QueryWatch::Clock::time_point receivedAt;
    };
    std::vector<Datagram> datagrams_;
    std::vector<mmsghdr> roundHeaders_;
    std::vector<iovec> roundBuffers_;
    std::vector<sockaddr_in> roundSenders_;
};

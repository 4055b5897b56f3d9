/*
 * Runs a real ServerBrowser against two fake servers on loopback and records what it tells its
 * host. A test usually calls Connect, then Announce, and waits for rows or queries before it reads
 * cells, images or the recorded calls. Replies arrive through sockets and the event loop, so
 * results are there only after a wait or a pump. The rig owns the servers, the host and the
 * windows, and the plain pointers are shortcuts into those windows.
 */
#pragma once
// The browser as the main window holds it: a frame with the three lists, a
// recording stand-in for the main window (the host), the event routing of
// the main window's table, and fake servers on loopback.
#include <wx/frame.h>
#include <wx/listctrl.h>
#include <wx/socket.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "BrowserWindows.h"
#include "GuiTestUtil.h"
#include "base/UserSettings.h"
#include "browser/BrowserHost.h"
#include "browser/ServerBrowser.h"
#include "browser/ServerListCtrl.h"
#include "tests/gui/browser/fakes/FakeGameServers.h"
#include "tests/gui/browser/fakes/FakeGlobalServer.h"
#include "tests/unit/browser/StatusReplyFixtures.h"

namespace browsertest {

// The flags keep only the latest state, while calls keeps each notification in order, so a test
// can check either the outcome or the sequence.
class RecordingBrowserHost : public BrowserHost {
public:
    void EnableRefresh(bool on) override
    {
        refresh = on;
        calls.push_back(std::string("EnableRefresh ") + (on ? "on" : "off"));
    }
    void EnableJoin(bool on) override
    {
        join = on;
        calls.push_back(std::string("EnableJoin ") + (on ? "on" : "off"));
    }
    void ShowGlobalLinkState(bool on) override
    {
        link = on;
        calls.push_back(std::string("LinkState ") + (on ? "on" : "off"));
    }
    void ShowGlobalLinkWaiting() override { calls.push_back("LinkWaiting"); }
    void ShowAlertLine(const std::string& text, bool createPage) override
    {
        calls.push_back("Alert " + text + (createPage ? " +page" : ""));
    }
    const UserSettings& Settings() const override { return settings; }

    // Swapping empties the record, so the next call returns only what came after this one.
    std::vector<std::string> TakeCalls()
    {
        std::vector<std::string> c;
        c.swap(calls);
        return c;
    }

    std::vector<std::string> calls;
    bool refresh = false, join = false, link = false;
    UserSettings settings;
};

class Rig {
public:
    // A port of 0 selects the rig's own global server. Connect counts connections on that server,
    // so it does not suit a rig given another port.
    explicit Rig(uint16_t globalPort = 0)
    {
        ServerEndpoints endpoints;
        endpoints.host = "127.0.0.1";
        endpoints.globalPort = globalPort ? globalPort : global.Port();
        endpoints.queryPort = servers.Port();
        windows.emplace(host, endpoints, "browser test", wxSize(900, 500), wxSize(600, 400));
        frame = windows->frame;
        serverList = windows->serverList;
        playerList = windows->playerList;
        infoList = windows->infoList;
        images = windows->images;
        browser = windows->browser.get();
        guitest::Pump();
    }

    ~Rig()
    {
        // The windows go first, while the host and servers they were built with still exist; the
        // pump then handles events left over from closing them.
        windows.reset();
        guitest::Pump();
    }

    // Connects and waits until the connection is up.
    void Connect()
    {
        // Accepted is compared with its earlier value so that an old connection does not count:
        // after one connection, the wait needs a count of 2.
        const int before = global.Accepted();
        browser->ConnectGlobalServer();
        EXPECT_TRUE(guitest::WaitFor([&] { return global.Accepted() > before && host.refresh; }));
    }

    // Announces servers 0..n-1 (ids 100+i) with replies built from content(i).
    void Announce(int n, const std::function<fixtures::ReplyContent(int)>& content)
    {
        std::string stream;
        for (int i = 0; i < n; ++i) {
            // Each reply is set before the listing is sent, so a query that follows at once
            // already finds its answer. Server 2, for example, is listed with id 102.
            servers.SetReply(fakes::ServerAddress(i), fixtures::BuildReply(content(i)));
            stream += fakes::ListedMessage(100 + i, fakes::ServerAddress(i), "19711");
        }
        global.Send(stream);
    }

    bool WaitForRows(long n, int ms = 5000)
    {
        return guitest::WaitFor([&] { return serverList->GetItemCount() == n; }, ms);
    }
    bool WaitForQueries(size_t n, int ms = 5000)
    {
        // The count has to reach n but may pass it, whereas WaitForRows needs exactly n.
        return guitest::WaitFor([&] { return servers.QueryCount() >= n; }, ms);
    }

    std::string Cell(long row, int column) const
    {
        return serverList->GetItemText(row, column).utf8_string();
    }
    std::vector<std::string> Column(wxListCtrl* list, int column) const
    {
        std::vector<std::string> v;
        for (long i = 0; i < list->GetItemCount(); ++i)
            v.push_back(list->GetItemText(i, column).utf8_string());
        return v;
    }
    std::vector<std::string> ServerNames() const { return Column(serverList, 0); }
    int RowImage(long row) const
    {
        wxListItem item;
        item.SetId(row);
        item.SetMask(wxLIST_MASK_IMAGE);
        serverList->GetItem(item);
        return item.GetImage();
    }
    void Select(long row)
    {
        serverList->SetItemState(row, wxLIST_STATE_SELECTED, wxLIST_STATE_SELECTED);
        guitest::Pump();
    }

    fakes::FakeGlobalServer global;
    fakes::FakeGameServers servers;
    RecordingBrowserHost host;
    // Optional, so that the constructor can build it once the ports are known and the destructor
    // can drop it early.
    std::optional<BrowserWindows> windows;
    // The windows' parts, by the names the tests use.
    wxFrame* frame = nullptr;
    ServerListCtrl* serverList = nullptr;
    wxListCtrl* playerList = nullptr;
    wxListCtrl* infoList = nullptr;
    wxImageList* images = nullptr;
    ServerBrowser* browser = nullptr;
};

inline fixtures::ReplyContent Named(const std::string& name, int players = 0)
{
    fixtures::ReplyContent c;
    c.hostName = name;
    // The reported count and the player list come from the same number, so the two agree.
    c.numPlayers = std::to_string(players);
    c.players = fixtures::SomePlayers(players);
    return c;
}

}  // namespace browsertest

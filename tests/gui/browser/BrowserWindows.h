#pragma once
// The browser's windows as the main window holds them: a frame with the
// server, player and rule lists, a ServerBrowser on them, and the main
// window's routing of the server list's selection events. Shared by
// the window tests' rig and the browser benchmark, so both measure and test
// the same arrangement; toolkit glue only, no test framework.
#include <wx/frame.h>
#include <wx/image.h>
#include <wx/imaglist.h>
#include <wx/listctrl.h>
#include <wx/socket.h>

#include <memory>

#include "base/ServerEndpoints.h"
#include "browser/BrowserHost.h"
#include "browser/ServerBrowser.h"
#include "browser/ServerListCtrl.h"
#include "chatui/WindowSystem.h"

namespace browsertest {

class BrowserWindows {
public:
    BrowserWindows(BrowserHost& host, const ServerEndpoints& endpoints, const wxString& title, wxSize frameSize,
                   wxSize listSize)
    {
        const int side = frameSize.x - listSize.x, half = listSize.y / 2;
        frame = new wxFrame(nullptr, wxID_ANY, title, wxDefaultPosition, frameSize);
        serverList = new ServerListCtrl(frame, 1011, wxPoint(0, 0), listSize);
        playerList = new wxListCtrl(frame, 1013, wxPoint(listSize.x, 0), wxSize(side, half),
                                    wxLC_REPORT | wxLC_SINGLE_SEL, wxDefaultValidator, "PlayerList");
        infoList = new wxListCtrl(frame, 1015, wxPoint(listSize.x, half), wxSize(side, half),
                                  wxLC_REPORT | wxLC_SINGLE_SEL, wxDefaultValidator, "InfoList");
        for (const char* c : {"Ping", "Team", "Score", "Player Name"})
            playerList->InsertColumn(0, c);
        for (const char* c : {"Value", "Key"})
            infoList->InsertColumn(0, c);
        WindowSystem::UseClassicScrollbars(*frame);  // as the main window does
        images = new wxImageList(16, 16, true, 2);
        for (unsigned char green : {200, 0}) {
            wxImage img(16, 16);
            img.SetRGB(wxRect(0, 0, 16, 16), 255 - green, green, 0);
            images->Add(wxBitmap(img));
        }
        serverList->AssignImageList(images, wxIMAGE_LIST_SMALL);

        browser = std::make_unique<ServerBrowser>(host, serverList, playerList, infoList, endpoints);
        // The main window's event table, for the server list's id.
        frame->Bind(wxEVT_LIST_ITEM_SELECTED, &ServerBrowser::OnServerSelected, browser.get(), 1011);
        frame->Bind(wxEVT_LIST_ITEM_DESELECTED, &ServerBrowser::OnServerDeselected, browser.get(), 1011);
        frame->Show();
    }

    ~BrowserWindows()
    {
        frame->Unbind(wxEVT_LIST_ITEM_SELECTED, &ServerBrowser::OnServerSelected, browser.get(), 1011);
        frame->Unbind(wxEVT_LIST_ITEM_DESELECTED, &ServerBrowser::OnServerDeselected, browser.get(), 1011);
        browser.reset();
        frame->Destroy();
    }

    BrowserWindows(const BrowserWindows&) = delete;
    BrowserWindows& operator=(const BrowserWindows&) = delete;

    wxFrame* frame = nullptr;
    ServerListCtrl* serverList = nullptr;
    wxListCtrl* playerList = nullptr;
    wxListCtrl* infoList = nullptr;
    wxImageList* images = nullptr;
    std::unique_ptr<ServerBrowser> browser;
};

}  // namespace browsertest

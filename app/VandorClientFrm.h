#pragma once
// The main window: owner of every long-lived object of the program and the
// place where every menu, tool, socket, list and notebook event is routed.
#include <wx/aui/auibook.h>
#include <wx/frame.h>
#include <wx/imaglist.h>
#include <wx/listctrl.h>
#include <wx/socket.h>
#include <wx/splitter.h>
#include <wx/textctrl.h>
#include <wx/toolbar.h>

#include <array>
#include <memory>

#include "app/ServerEndpoints.h"
#include "app/UserSettings.h"
#include "app/WindowLayout.h"

class TaskbarIcon;
class OptionsDlg;

class VandorClientFrm : public wxFrame {
public:
    explicit VandorClientFrm(const ServerEndpoints& endpoints = DefaultServerEndpoints());
    ~VandorClientFrm() override;

    // Start-up after construction: applies the layout file, shows the
    // window and restores the sash positions.
    void ShowAtStartUp();

    // --- settings ---
    UserSettings& Settings() { return userSettings_; }
    const UserSettings& Settings() const { return userSettings_; }
    bool LoadUserSettings();
    void SaveUserSettings();
    bool LoadWindowLayout();  // returns the maximised flag to apply
    void SaveWindowLayout();
    const WindowLayout& Layout() const { return windowLayout_; }
    bool LayoutWasRead() const { return layoutRead_; }

    // --- commands shared by several parts of the program ---
    void EnableRefresh(bool on);
    void EnableJoin(bool on);
    void ShowOptionsDialog(bool firstRun = false);
    void OptionsDialogClosed(OptionsDlg* dlg);
    OptionsDlg* OpenOptionsDialog() const { return optionsDlg_; }
    void OpenFromTray();  // show, restore, raise
    void ExitProgram();

    // The program's icon for the frame, the status window and private windows.
    const wxIcon& ClientIcon() const { return clientIcon_; }
    const std::array<wxColour, 16>& Palette() const { return palette_; }
    bool HasTrayIcon() const { return trayIcon_ != nullptr; }
    TaskbarIcon* TrayIcon() const { return trayIcon_; }

    // Chat link hooks used by the Options dialog.
    const std::string& CurrentNick() const { return currentNick_; }
    bool ChatConnected() const;
    void WriteChat(const std::string& bytes);
    void ConnectChat();
    void DisconnectChat();

    // Controls, for the parts of the program that fill them.
    wxSplitterWindow* MainSplitter() const { return mainSplitter_; }
    wxSplitterWindow* BrowserSplitter() const { return browserSplitter_; }
    wxSplitterWindow* DetailsSplitter() const { return detailsSplitter_; }
    wxListCtrl* ServerList() const { return serverList_; }
    wxListCtrl* PlayerList() const { return playerList_; }
    wxListCtrl* InfoList() const { return infoList_; }
    wxAuiNotebook* ChatNotebook() const { return chatNotebook_; }
    wxToolBar* ToolBar() const { return toolBar_; }

    // The five text styles of chat lines.
    wxTextAttr EventStyle, NoticeStyle, MessageStyle, AlertStyle, ActionStyle;

private:
    void CreateControls();
    void Initialise();
    void ApplyLayoutGeometry();
    void SetChatCommandsConnected(bool connectingOrConnected);

    void OnClose(wxCloseEvent& event);
    void OnSize(wxSizeEvent& event);
    void OnMainSashChanging(wxSplitterEvent& event);
    void OnKeepChatAtBottom(wxCommandEvent& event);
    void OnMenuExit(wxCommandEvent& event);
    void OnMenuOptions(wxCommandEvent& event);
    void OnMenuShowStatus(wxCommandEvent& event);
    void OnConnectChat(wxCommandEvent& event);
    void OnDisconnectChat(wxCommandEvent& event);
    void OnChatTool(wxCommandEvent& event);

    ServerEndpoints endpoints_;

    wxMenuBar* menuBar_ = nullptr;
    wxToolBar* toolBar_ = nullptr;
    wxAuiNotebook* chatNotebook_ = nullptr;
    wxListCtrl* infoList_ = nullptr;
    wxListCtrl* playerList_ = nullptr;
    wxSplitterWindow* detailsSplitter_ = nullptr;
    wxListCtrl* serverList_ = nullptr;
    wxSplitterWindow* browserSplitter_ = nullptr;
    wxSplitterWindow* mainSplitter_ = nullptr;
    std::unique_ptr<wxImageList> serverImages_;

    OptionsDlg* optionsDlg_ = nullptr;
    TaskbarIcon* trayIcon_ = nullptr;
    wxIcon clientIcon_;

    wxSocketClient* chatSocket_ = nullptr;

    std::array<wxColour, 16> palette_;
    UserSettings userSettings_;
    WindowLayout windowLayout_;
    bool layoutRead_ = false;
    std::string currentNick_;

    wxDECLARE_EVENT_TABLE();
};

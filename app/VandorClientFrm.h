#pragma once
// The main window: owner of every long-lived object of the program and the
// place where its menus, tools and the server list's events are routed. The
// sockets' owners take their sockets' events, and the chat view the
// notebook's page events, themselves.
#include <wx/aui/auibook.h>
#include <wx/frame.h>
#include <wx/imaglist.h>
#include <wx/listctrl.h>
#include <wx/socket.h>
#include <wx/splitter.h>
#include <wx/textctrl.h>
#include <wx/stattext.h>
#include <wx/timer.h>
#include <wx/toolbar.h>

#include <wx/stopwatch.h>

#include <array>
#include <memory>
#include <set>

#include "app/OptionsHost.h"
#include "app/TrayHost.h"
#include "app/WindowLayout.h"
#include "base/DataFolder.h"
#include "base/ServerEndpoints.h"
#include "base/UserSettings.h"
#include "browser/BrowserHost.h"
#include "chatui/ChatShell.h"

class TaskbarIcon;
class ModalPrompts;
class OptionsDlg;
class ServerBrowser;
class ServerListCtrl;
class ChatSession;
class WxChatView;
class ChannelPage;
class BrowserListTips;
class ServerFinder;
class DesktopNotification;

class VandorClientFrm : public wxFrame,
                        public BrowserHost,
                        public ChatShell,
                        public OptionsHost,
                        public TrayHost {
public:
    explicit VandorClientFrm(const ServerEndpoints& endpoints = DefaultServerEndpoints());
    ~VandorClientFrm() override;

    // Start-up after construction: applies the layout file, shows the
    // window and, once the window system has really placed it, restores its
    // geometry and the sash positions.
    void ShowAtStartUp();
    // True once start-up placement is over (geometry and sashes restored).
    bool StartUpPlacementDone() const { return placement_.stage == Placement::Done; }

    // --- settings ---
    UserSettings& Settings() override { return userSettings_; }
    const UserSettings& Settings() const override { return userSettings_; }
    bool LoadUserSettings();
    // Writes the user data file; a failure is said once in the status window.
    void SaveUserSettings() override;
    // Writes these settings to the user data file and, when that worked,
    // makes them the program's; the failure is left to the caller to say.
    FileWriteResult SaveUserSettings(const UserSettings& settings) override;
    bool LoadWindowLayout();  // returns the maximised flag to apply
    void SaveWindowLayout();
    // The channels open now and the "Rejoin channels at start" choice, in
    // their own file; a failure is said in the status window.
    void SaveKeptChannels();
    // Read at start: the channels to join after the first welcome.
    void LoadKeptChannels();
    void LoadIgnoredNicks();
    bool RejoinChannelsAtStart() const override { return rejoinAtStart_; }
    // The Options check box changed: kept at once, with the open channels.
    void SetRejoinChannelsAtStart(bool on) override;
    // Where the settings files and chat logs are kept.
    const DataFolder& Data() const override { return dataFolder_; }
    // A line in the status window, with the chat's time stamp.
    void SayInStatusWindow(const std::string& text) override;
    // "Could not write FILE: REASON." in the status window, once per file.
    void SayFileFailure(const std::string& path, const std::string& reason) override;
    const WindowLayout& Layout() const { return windowLayout_; }
    bool LayoutWasRead() const { return layoutRead_; }

    // --- commands shared by several parts of the program ---
    void EnableRefresh(bool on) override;
    void EnableJoin(bool on) override;
    void SetChatCommandsConnected(bool connectingOrConnected) override;
    void SetChatCommandsWaiting() override;
    void SaveIgnoredNicks(const std::string& encoded) override;
    // Joins the game server shown in this row of the server list (-1: none).
    void JoinGame(long row);
    // Joins the game server at this address and port, listed or not.
    void JoinServer(const std::string& address, const std::string& port);
    // The keep-at-end fix-up for the notebook's current page.
    void KeepCurrentPageAtBottom(bool repaintNow);
    void ShowOptionsDialog(bool firstRun = false);
    void OptionsDialogClosed(OptionsDlg* dlg) override;
    OptionsDlg* OpenOptionsDialog() const { return optionsDlg_; }
    void OpenFromTray() override;  // show, restore, raise
    void BringForward(const std::string& activationToken) override;
    void TrayWentAway() override;
    void ExitProgram() override;
    // What ending the program must not lose, at once: the layout file
    // written, the chat logs flushed and closed. For an end of the session
    // that may not wait for the window to go; the window's end then does
    // not write them again.
    void FinishSession();

    // The program's icon for the frame, the status window and private windows.
    const wxIcon& ClientIcon() const override { return clientIcon_; }
    const std::array<wxColour, 16>& Palette() const override { return palette_; }
    // Whether the tray icon stands in a notification area now.
    bool HasTrayIcon() const;
    TaskbarIcon* TrayIcon() const { return trayIcon_; }

    // Chat link hooks used by the Options dialog.
    const std::string& CurrentNick() const;
    bool ChatConnected() const override;
    void ConnectChat() override;
    void NicknameSaved(const std::string& nickname) override;
    void DisconnectChat();

    ServerBrowser* Browser() const { return browser_.get(); }
    ChatSession* Chat() const;
    WxChatView* WxView() const { return chatView_.get(); }
    BrowserListTips* ListTips() const { return listTips_.get(); }
    ServerFinder* Finder() const { return finder_.get(); }

    // BrowserHost.
    void ShowGlobalLinkState(bool connectingOrConnected) override;
    void ShowGlobalLinkWaiting() override;
    void ShowAlertLine(const std::string& text, bool createPage) override;
    void ShowBrowserNotice(const std::string& text) override;
    // View > Status Bar: the notice, the servers listed and shown, the two
    // links and the queries' progress, brought up to date twice a second.
    void ShowStatusBar(bool on);
    void StartWaitedGame(const std::string& address, const std::string& port) override;

    // ChatShell.
    wxWindow* ShellWindow() override { return this; }
    bool ShellActive() override { return IsActive(); }
    void ShowOptions() override { ShowOptionsDialog(); }
    void ShowTrayTooltip(const wxString& tooltip) override;

    // Controls, for the parts of the program that fill them.
    wxSplitterWindow* MainSplitter() const { return mainSplitter_; }
    wxSplitterWindow* BrowserSplitter() const { return browserSplitter_; }
    wxSplitterWindow* DetailsSplitter() const { return detailsSplitter_; }
    ServerListCtrl* ServerList() const { return serverList_; }
    wxListCtrl* PlayerList() const { return playerList_; }
    wxListCtrl* InfoList() const { return infoList_; }
    wxAuiNotebook* ChatNotebook() const override { return chatNotebook_; }
    wxToolBar* ToolBar() const { return toolBar_; }

    // Sash positions of the main, browser and details splitters on a first start.
    static constexpr std::array<int, 3> kDefaultSashes{300, 692, 150};

private:
    void CreateControls();
    void Initialise();
    void OnPlacementIdle(wxIdleEvent& event);
    void OnExitPendingIdle(wxIdleEvent& event);
    void ApplyStartUpSashes();
    void FinishStartUpPlacement();
    std::array<int, 3> SashPositions() const;

    void OnClose(wxCloseEvent& event);
    void OnSize(wxSizeEvent& event);
    void OnMainSashChanging(wxSplitterEvent& event);
    void OnKeepChatAtBottom(wxCommandEvent& event);
    void OnMenuExit(wxCommandEvent& event);
    void OnMenuOptions(wxCommandEvent& event);
    void OnMenuShowStatus(wxCommandEvent& event);
    void OnMenuAbout(wxCommandEvent& event);
    void OnConnectChat(wxCommandEvent& event);
    void OnDisconnectChat(wxCommandEvent& event);
    void OnChatTool(wxCommandEvent& event);
    void OnConnectGlobal(wxCommandEvent& event);
    void OnDisconnectGlobal(wxCommandEvent& event);
    void OnGlobalTool(wxCommandEvent& event);
    void OnRefresh(wxCommandEvent& event);
    void OnJoinGame(wxCommandEvent& event);
    void OnServerSelected(wxListEvent& event);
    void OnServerDeselected(wxListEvent& event);
    void OnServerActivated(wxListEvent& event);
    void OnCancelSlotWait(wxCommandEvent& event);
    void OnStatusBarItem(wxCommandEvent& event) { ShowStatusBar(event.IsChecked()); }
    void UpdateStatusBar();
    void PlaceChatHint();
    static std::string LocalTimeNow();
    void OnChannelList(wxCommandEvent& event);
    void OnJoinChannel(wxCommandEvent& event);
    void OnLeaveChannel(wxCommandEvent& event);

    ServerEndpoints endpoints_;
    DataFolder dataFolder_;
    std::set<std::string> filesSaid_;  // files whose failure was said

    wxMenuBar* menuBar_ = nullptr;
    wxToolBar* toolBar_ = nullptr;
    wxAuiNotebook* chatNotebook_ = nullptr;
    wxListCtrl* infoList_ = nullptr;
    wxListCtrl* playerList_ = nullptr;
    wxSplitterWindow* detailsSplitter_ = nullptr;
    ServerListCtrl* serverList_ = nullptr;
    wxSplitterWindow* browserSplitter_ = nullptr;
    wxSplitterWindow* mainSplitter_ = nullptr;
    std::unique_ptr<wxImageList> serverImages_;

    OptionsDlg* optionsDlg_ = nullptr;
    std::unique_ptr<ModalPrompts> modalPrompts_;
    bool exitPending_ = false;
    bool sessionFinished_ = false;
    TaskbarIcon* trayIcon_ = nullptr;
    wxIcon clientIcon_;

    std::unique_ptr<ServerBrowser> browser_;
    std::unique_ptr<WxChatView> chatView_;
    std::unique_ptr<BrowserListTips> listTips_;
    std::unique_ptr<ServerFinder> finder_;
    std::unique_ptr<DesktopNotification> slotNotification_;
    std::string notice_;
    wxStaticText* chatHint_ = nullptr;
    wxTimer statusTimer_;
    std::string globalDownAt_, chatDownAt_;  // local times of the last losses
    bool chatCommandsOn_ = false;

    std::array<wxColour, 16> palette_;
    UserSettings userSettings_;
    WindowLayout windowLayout_;
    bool layoutRead_ = false;
    bool rejoinAtStart_ = true;
    // The maximised state the user chose (the layout's, then his own
    // changes), and the state last seen, to tell his changes apart from
    // what the window manager did before the window was placed.
    bool userMaximised_ = false;
    bool seenMaximised_ = false;
    bool statusShownBefore_ = false;

    // Start-up placement. Under a window manager the window is on screen
    // with its final frame only some events after Show(); until then size
    // events do not describe the user's window and are not recorded.
    struct Placement {
        enum Stage { NotShown, WaitForFrame, WaitForSize, WaitForMaximise, SashesSet, Done };
        Stage stage = NotShown;
        wxRect normal;        // the outer geometry to restore
        bool maximise = false;
        std::array<int, 3> sashes{};
        std::array<int, 3> sashesAsSet{};
        int sashTries = 0;
        wxStopWatch clock;
    } placement_;

    wxDECLARE_EVENT_TABLE();
};

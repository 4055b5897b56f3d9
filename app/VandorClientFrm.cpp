#include "VandorClientFrm.h"

#include <wx/menu.h>

#include <algorithm>

#include <filesystem>

#include "app/AboutBox.h"
#include "app/BrowserListTips.h"
#include "chatui/DesktopNotification.h"
#include "app/FrameIds.h"
#include "app/ModalPrompts.h"
#include "app/OptionsDlg.h"
#include "app/Pictures.h"
#include "app/ServerFinder.h"
#include "app/TaskbarIcon.h"
#include "base/UserDataFolder.h"
#include "base/WholeFile.h"
#include "base/WxFonts.h"
#include "browser/ServerBrowser.h"
#include "browser/ServerListCtrl.h"
#include "chat/ChatSession.h"
#include "chatui/ChannelPage.h"
#include "chatui/ChatCtrl.h"
#include "chatui/ServerDlg.h"
#include "base/ListFocus.h"
#include "chatui/NotebookKeys.h"
#include "chatui/WindowPlacement.h"
#include "chatui/WindowSystem.h"
#include "chatui/WxChatColours.h"
#include "chatui/WxChatView.h"

namespace {

constexpr long kFrameStyle = wxDEFAULT_FRAME_STYLE & ~wxCLIP_CHILDREN;

// The working folder while it can be written; else the per-user folder,
// made if it is not there yet.
DataFolder StartUpDataFolder()
{
    std::error_code ec;
    if (FolderIsWritable("."))
        return {};
    DataFolder data = ChooseDataFolder(false, std::filesystem::current_path(ec).string(), UserDataFolder());
    if (!data.folder.empty())
        std::filesystem::create_directories(data.folder, ec);
    return data;
}

// Columns are inserted at position 0, so they appear in reverse order.
void InsertColumnsReversed(wxListCtrl* list, std::initializer_list<std::pair<const char*, int>> cols)
{
    for (const auto& [label, width] : cols)
        list->InsertColumn(0, label, wxLIST_FORMAT_LEFT, list->FromDIP(width));
}

}  // namespace

// clang-format off
wxBEGIN_EVENT_TABLE(VandorClientFrm, wxFrame)
    EVT_CLOSE(VandorClientFrm::OnClose)
    EVT_SIZE(VandorClientFrm::OnSize)
    EVT_SPLITTER_SASH_POS_CHANGING(ID_MAIN_SPLITTER, VandorClientFrm::OnMainSashChanging)
    EVT_BUTTON(ID_KEEP_CHAT_AT_BOTTOM, VandorClientFrm::OnKeepChatAtBottom)
    EVT_MENU(ID_MENU_EXIT, VandorClientFrm::OnMenuExit)
    EVT_MENU(ID_MENU_OPTIONS, VandorClientFrm::OnMenuOptions)
    EVT_MENU(ID_MENU_SHOW_STATUS, VandorClientFrm::OnMenuShowStatus)
    EVT_MENU(ID_MENU_ABOUT, VandorClientFrm::OnMenuAbout)
    EVT_MENU(ID_MENU_CONNECT_CHAT, VandorClientFrm::OnConnectChat)
    EVT_MENU(ID_MENU_DISCONNECT_CHAT, VandorClientFrm::OnDisconnectChat)
    EVT_TOOL(ID_TOOL_CHAT, VandorClientFrm::OnChatTool)
    EVT_MENU(ID_MENU_CONNECT_GLOBAL, VandorClientFrm::OnConnectGlobal)
    EVT_MENU(ID_MENU_DISCONNECT_GLOBAL, VandorClientFrm::OnDisconnectGlobal)
    EVT_TOOL(ID_TOOL_GLOBAL, VandorClientFrm::OnGlobalTool)
    EVT_MENU(ID_MENU_REFRESH, VandorClientFrm::OnRefresh)
    EVT_TOOL(ID_TOOL_REFRESH, VandorClientFrm::OnRefresh)
    EVT_MENU(ID_MENU_JOIN_GAME, VandorClientFrm::OnJoinGame)
    EVT_TOOL(ID_TOOL_JOIN, VandorClientFrm::OnJoinGame)
    EVT_LIST_ITEM_SELECTED(ID_SERVER_LIST, VandorClientFrm::OnServerSelected)
    EVT_LIST_ITEM_DESELECTED(ID_SERVER_LIST, VandorClientFrm::OnServerDeselected)
    EVT_LIST_ITEM_ACTIVATED(ID_SERVER_LIST, VandorClientFrm::OnServerActivated)
    EVT_MENU(ID_MENU_CANCEL_SLOT_WAIT, VandorClientFrm::OnCancelSlotWait)
    EVT_MENU(ID_MENU_STATUS_BAR, VandorClientFrm::OnStatusBarItem)
    EVT_MENU(ID_MENU_CHANNEL_LIST, VandorClientFrm::OnChannelList)
    EVT_MENU(ID_MENU_JOIN_CHANNEL, VandorClientFrm::OnJoinChannel)
    EVT_MENU(ID_MENU_LEAVE_CHANNEL, VandorClientFrm::OnLeaveChannel)
wxEND_EVENT_TABLE()
// clang-format on

VandorClientFrm::VandorClientFrm(const ServerEndpoints& endpoints)
    : wxFrame(nullptr, ID_MAIN_FRAME, "VandorClient", wxDefaultPosition, wxDefaultSize, kFrameStyle),
      endpoints_(endpoints),
      dataFolder_(StartUpDataFolder()),
      modalPrompts_(std::make_unique<ModalPrompts>())
{
    clientIcon_ = Pictures::Icon(Pictures::ClientIcon, wxSize(32, 32));
    Bind(wxEVT_IDLE, [this](wxIdleEvent& event) {
        if (chatHint_ && chatHint_->IsShown() != (chatNotebook_->GetPageCount() == 0)) {
            chatHint_->Show(chatNotebook_->GetPageCount() == 0);
            PlaceChatHint();
        }
        event.Skip();
    });
    statusTimer_.Bind(wxEVT_TIMER, [this](wxTimerEvent&) { UpdateStatusBar(); });
    CreateControls();
    Initialise();
    if (const std::string notice = DataFolderNotice(dataFolder_); !notice.empty())
        SayInStatusWindow(notice);

    LoadKeptChannels();
    LoadIgnoredNicks();
    if (LoadUserSettings()) {
        if (!userSettings_.Nickname.empty() && !ChatConnected())
            ConnectChat();
    } else {
        ShowOptionsDialog(true);
    }
}

void VandorClientFrm::CreateControls()
{
    mainSplitter_ = new wxSplitterWindow(this, ID_MAIN_SPLITTER, FromDIP(wxPoint(0, 20)), FromDIP(wxSize(1015, 700)),
                                         wxSP_LIVE_UPDATE, "splitter");
    browserSplitter_ = new wxSplitterWindow(mainSplitter_, ID_BROWSER_SPLITTER, FromDIP(wxPoint(5, 5)),
                                            FromDIP(wxSize(540, 190)), wxSP_LIVE_UPDATE, "splitter");

    serverList_ = new ServerListCtrl(browserSplitter_, ID_SERVER_LIST, FromDIP(wxPoint(5, 62)), FromDIP(wxSize(300, 65)));

    detailsSplitter_ = new wxSplitterWindow(browserSplitter_, ID_DETAILS_SPLITTER, FromDIP(wxPoint(315, 5)),
                                            FromDIP(wxSize(210, 180)), wxSP_LIVE_UPDATE, "splitter");
    playerList_ = new wxListCtrl(detailsSplitter_, ID_PLAYER_LIST, FromDIP(wxPoint(44, 5)), FromDIP(wxSize(121, 80)),
                                 wxLC_REPORT | wxLC_SINGLE_SEL, wxDefaultValidator, "PlayerList");
    InsertColumnsReversed(playerList_, {{"Ping", 50}, {"Team", 59}, {"Score", 51}, {"Player Name", 133}});
    playerList_->SetFont(ListFont());
    infoList_ = new wxListCtrl(detailsSplitter_, ID_INFO_LIST, FromDIP(wxPoint(5, 95)), FromDIP(wxSize(200, 80)),
                               wxLC_REPORT | wxLC_SINGLE_SEL, wxDefaultValidator, "InfoList");
    InsertColumnsReversed(infoList_, {{"Value", 170}, {"Key", 122}});
    infoList_->SetFont(ListFont());
    WindowSystem::UseClassicScrollbars(*browserSplitter_);

    ShowFocusInList(serverList_);
    ShowFocusInList(playerList_);
    ShowFocusInList(infoList_);

    chatNotebook_ = new wxAuiNotebook(mainSplitter_, ID_CHAT_NOTEBOOK, FromDIP(wxPoint(75, 205)), FromDIP(wxSize(1000, 500)),
                                      wxAUI_NB_BOTTOM | wxAUI_NB_SCROLL_BUTTONS | wxAUI_NB_CLOSE_ON_ACTIVE_TAB |
                                          wxNO_BORDER);
    FollowPageKeys(chatNotebook_);
    // Until the first page comes the notebook is an empty grey pane; it
    // says where the chat begins.
    chatHint_ = new wxStaticText(chatNotebook_, wxID_ANY, "Chat > Join Channel, e.g. #vandor", wxDefaultPosition,
                                 wxDefaultSize, 0, "ChatHint");
    chatNotebook_->Bind(wxEVT_SIZE, [this](wxSizeEvent& event) {
        event.Skip();
        PlaceChatHint();
    });

    // GTK needs more height than a Windows tool bar; the frame lays it out anyway.
    toolBar_ = new wxToolBar(this, ID_TOOLBAR, FromDIP(wxPoint(0, 0)), FromDIP(wxSize(1015, -1)), wxTB_FLAT, "toolbar");
    // The tool pictures are 20 px at 100% and come drawn for 125% to 200%
    // (Pictures::Bundle); the tool bar takes their size at its scale. A size
    // set here in pixels would hold it at 20 px at 150% on Windows.
    toolBar_->AddTool(ID_TOOL_CHAT, "", Pictures::Bundle(Pictures::ChatTool, wxSize(20, 20)), wxNullBitmap,
                      wxITEM_CHECK, "Connect to chat server", "");
    toolBar_->AddTool(ID_TOOL_GLOBAL, "", Pictures::Bundle(Pictures::GlobeTool, wxSize(20, 20)), wxNullBitmap,
                      wxITEM_CHECK, "Connect to global server", "");
    toolBar_->AddSeparator();
    toolBar_->AddTool(ID_TOOL_JOIN, "", Pictures::Bundle(Pictures::JoinTool, wxSize(18, 20)), wxNullBitmap,
                      wxITEM_NORMAL, "Join game", "");
    toolBar_->AddTool(ID_TOOL_REFRESH, "", Pictures::Bundle(Pictures::RefreshTool, wxSize(20, 20)), wxNullBitmap,
                      wxITEM_NORMAL, "Refresh list", "");

    menuBar_ = new wxMenuBar;
    auto* file = new wxMenu;
    file->Append(ID_MENU_CONNECT_CHAT, "Connect Chat");
    file->Append(ID_MENU_DISCONNECT_CHAT, "Disconnect Chat")->Enable(false);
    file->AppendSeparator();
    file->Append(ID_MENU_CONNECT_GLOBAL, "Connect Global Server");
    file->Append(ID_MENU_DISCONNECT_GLOBAL, "Disconnect Global Server")->Enable(false);
    file->AppendSeparator();
    file->Append(ID_MENU_OPTIONS, "&Options");
    file->AppendSeparator();
    file->Append(ID_MENU_EXIT, "Exit");
    menuBar_->Append(file, "&File");
    auto* chat = new wxMenu;
    chat->Append(ID_MENU_SHOW_STATUS, "Show &Status Window");
    chat->Append(ID_MENU_CHANNEL_LIST, "Channel &List");
    chat->AppendSeparator();
    chat->Append(ID_MENU_JOIN_CHANNEL, "&Join Channel");
    chat->Append(ID_MENU_LEAVE_CHANNEL, "L&eave Channel");
    menuBar_->Append(chat, "&Chat");
    auto* game = new wxMenu;
    game->Append(ID_MENU_REFRESH, "&Refresh Server List\tF5");
    game->AppendSeparator();
    game->Append(ID_MENU_JOIN_GAME, "&Join Game\tF6");
    game->Append(ID_MENU_CANCEL_SLOT_WAIT, "&Cancel Waiting for a Slot")->Enable(false);
    menuBar_->Append(game, "&Game");
    finder_ = std::make_unique<ServerFinder>(*this, toolBar_, menuBar_);
    auto* help = new wxMenu;
    help->Append(ID_MENU_ABOUT, "About Quenlo Server Browser");
    menuBar_->Append(help, "&Help");
    SetMenuBar(menuBar_);

    detailsSplitter_->SplitHorizontally(playerList_, infoList_, FromDIP(121));
    browserSplitter_->SplitVertically(serverList_, detailsSplitter_, FromDIP(600));
    mainSplitter_->SplitHorizontally(browserSplitter_, chatNotebook_, FromDIP(180));

    toolBar_->Realize();
    SetToolBar(toolBar_);

    SetTitle("Quenlo Server Browser");
    SetName("Quenlo Server Browser");
    SetSize(wxRect(FromDIP(wxPoint(54, -6)), FromDIP(wxSize(1023, 747))));
    Centre(wxBOTH);
    SetIcon(clientIcon_);
    SetMinSize(FromDIP(wxSize(200, 200)));

    // The icon shows whenever there is a notification area to hold it, also
    // one that comes after the program.
    trayIcon_ = new TaskbarIcon(this);
    trayIcon_->Install(clientIcon_, "");
}

void VandorClientFrm::Initialise()
{
    mainSplitter_->SetMinimumPaneSize(FromDIP(130));
    mainSplitter_->SetSashGravity(0.35);
    browserSplitter_->SetMinimumPaneSize(FromDIP(100));
    browserSplitter_->SetSashGravity(0.85);
    detailsSplitter_->SetMinimumPaneSize(FromDIP(80));
    detailsSplitter_->SetSashGravity(0.5);

    SetSize(FromDIP(wxSize(1000, 750)));
    SetMinSize(FromDIP(wxSize(200, 200)));
    chatNotebook_->SetMinSize(FromDIP(wxSize(130, 130)));

    mainSplitter_->SetSashPosition(FromDIP(kDefaultSashes[0]));
    browserSplitter_->SetSashPosition(FromDIP(kDefaultSashes[1]));
    detailsSplitter_->SetSashPosition(FromDIP(kDefaultSashes[2]));

    // The global and query sockets belong to the browser, the chat socket,
    // the session and the status window to the chat windows; each takes its
    // sockets' events itself.
    browser_ = std::make_unique<ServerBrowser>(*this, serverList_, playerList_, infoList_, endpoints_);
    browser_->KeepSavedServersIn(kSavedServersFileName);
    chatView_ = std::make_unique<WxChatView>(*this, endpoints_, dataFolder_.PathOf(kChatLogFolder));

    palette_ = WxChatPalette();

    EnableRefresh(false);
    EnableJoin(false);

    // 16 px pictures at 100%, drawn at the window's scale (24 px at 150%,
    // 32 px at 200%) rather than stretched.
    const wxSize serverPicture = FromDIP(wxSize(16, 16));
    serverImages_ = std::make_unique<wxImageList>(serverPicture.x, serverPicture.y, true);
    serverImages_->Add(Pictures::Bitmap(Pictures::OpenIcon, serverPicture));
    serverImages_->Add(Pictures::Bitmap(Pictures::ClosedIcon, serverPicture));
    serverList_->SetImageList(serverImages_.get(), wxIMAGE_LIST_SMALL);

    listTips_ = std::make_unique<BrowserListTips>(serverList_, playerList_, *browser_, chatView_->Session());
    browser_->ConnectGlobalServer();
}

VandorClientFrm::~VandorClientFrm()
{
    Hide();
    if (!sessionFinished_) {
        SaveWindowLayout();
        SaveKeptChannels();
    }
    if (optionsDlg_) {
        optionsDlg_->ForgetHost();  // destroyed with the frame's children
        optionsDlg_ = nullptr;
    }
    chatView_->DestroyWindows();
    chatView_->CloseLogs();
    delete trayIcon_;
    trayIcon_ = nullptr;
    // The chat socket, then the global socket; nothing is sent to either server.
    chatView_->CloseSocket();
    listTips_.reset();
    browser_.reset();
    finder_.reset();
    chatView_.reset();
}

void VandorClientFrm::EnableRefresh(bool on)
{
    toolBar_->EnableTool(ID_TOOL_REFRESH, on);
    menuBar_->Enable(ID_MENU_REFRESH, on);
}

void VandorClientFrm::EnableJoin(bool on)
{
    toolBar_->EnableTool(ID_TOOL_JOIN, on);
    menuBar_->Enable(ID_MENU_JOIN_GAME, on);
}

void VandorClientFrm::PlaceChatHint()
{
    if (!chatHint_)
        return;
    const wxSize room = chatNotebook_->GetClientSize();
    const wxSize size = chatHint_->GetBestSize();
    chatHint_->SetSize((room.x - size.x) / 2, std::max(0, (room.y - size.y) / 2), size.x, size.y);
    if (chatHint_->IsShown())
        chatHint_->Raise();
}

void VandorClientFrm::SetChatCommandsConnected(bool connectingOrConnected)
{
    if (chatCommandsOn_ && !connectingOrConnected)
        chatDownAt_ = LocalTimeNow();
    chatCommandsOn_ = connectingOrConnected;
    menuBar_->Enable(ID_MENU_CONNECT_CHAT, !connectingOrConnected);
    menuBar_->Enable(ID_MENU_DISCONNECT_CHAT, connectingOrConnected);
    toolBar_->ToggleTool(ID_TOOL_CHAT, connectingOrConnected);
}

void VandorClientFrm::SetChatCommandsWaiting()
{
    menuBar_->Enable(ID_MENU_CONNECT_CHAT, true);
    menuBar_->Enable(ID_MENU_DISCONNECT_CHAT, true);
    toolBar_->ToggleTool(ID_TOOL_CHAT, true);
}

void VandorClientFrm::ShowOptionsDialog(bool firstRun)
{
    if (optionsDlg_) {
        optionsDlg_->Raise();
        return;
    }
    optionsDlg_ = new OptionsDlg(this, this);
    if (firstRun) {
        userSettings_.TextColourIndex = 1;
        userSettings_.BackgroundColourIndex = 0;
        userSettings_.FindPathAutomatically = true;
        optionsDlg_->ShowFirstStartHint();
    }
    optionsDlg_->Load();
    // On the first run the dialog is shown once the main window stands on
    // screen: centred over a window still on its way it would land wherever
    // that window was at the time, and a dialog mapped first ends up below.
    if (StartUpPlacementDone())
        optionsDlg_->ShowOverParent();
    Enable(false);
}

void VandorClientFrm::OptionsDialogClosed(OptionsDlg* dlg)
{
    if (dlg == optionsDlg_)
        optionsDlg_ = nullptr;
}

bool VandorClientFrm::HasTrayIcon() const
{
    return trayIcon_ && trayIcon_->ShownInTray();
}

void VandorClientFrm::TrayWentAway()
{
    if (IsShown())
        return;
    Iconize(true);
    Show(true);
}

void VandorClientFrm::BringForward(const std::string& activationToken)
{
    WindowSystem::UseActivationToken(*this, activationToken.c_str());
    OpenFromTray();
}

void VandorClientFrm::OpenFromTray()
{
    Show(true);
    if (IsIconized())
        Iconize(false);
    Raise();
}

void VandorClientFrm::ShowTrayTooltip(const wxString& tooltip)
{
    if (trayIcon_)
        trayIcon_->Install(clientIcon_, tooltip);
}

void VandorClientFrm::ExitProgram()
{
    // Exit can come from the tray while a prompt of this window is open; the
    // handler that opened the prompt is still running under it, so the
    // prompt is cancelled and the window goes once that handler is done.
    if (modalPrompts_->AnyOpen()) {
        if (!exitPending_) {
            exitPending_ = true;
            Bind(wxEVT_IDLE, &VandorClientFrm::OnExitPendingIdle, this);
        }
        modalPrompts_->CancelAll();
        return;
    }
    // The icon leaves the notification area before the window goes: on
    // Windows the tray keeps a hidden window of its own, and an icon still
    // shown while the frame is destroyed can keep the program from ending.
    if (trayIcon_)
        trayIcon_->RemoveIcon();
    Destroy();
}

void VandorClientFrm::FinishSession()
{
    if (sessionFinished_)
        return;
    SaveWindowLayout();
    SaveKeptChannels();
    chatView_->CloseLogs();
    sessionFinished_ = true;
}

void VandorClientFrm::OnExitPendingIdle(wxIdleEvent& event)
{
    event.Skip();
    if (modalPrompts_->AnyOpen()) {
        modalPrompts_->CancelAll();  // one opened after the others were cancelled
        return;
    }
    Unbind(wxEVT_IDLE, &VandorClientFrm::OnExitPendingIdle, this);
    Destroy();
}

// --- events ---

void VandorClientFrm::OnClose(wxCloseEvent&)
{
    // Closing only hides: the program lives on in the tray until Exit. With
    // no icon to come back from at this moment (no tray, one that has gone
    // away, or one that has not taken the icon yet), the window is
    // minimised instead.
    if (HasTrayIcon())
        Hide();
    else
        Iconize(true);
}

void VandorClientFrm::OnSize(wxSizeEvent& event)
{
    if (StartUpPlacementDone() && !IsIconized() && IsMaximized() != seenMaximised_) {
        seenMaximised_ = IsMaximized();
        userMaximised_ = seenMaximised_;
    }
    if (StartUpPlacementDone() && !IsMaximized() && !IsIconized()) {
        wxPoint pos = GetPosition();
        wxSize size = GetSize();
        windowLayout_.x = pos.x;
        windowLayout_.y = pos.y;
        windowLayout_.width = size.x;
        windowLayout_.height = size.y;
    }
    KeepCurrentPageAtBottom(false);
    event.Skip();
}

void VandorClientFrm::OnMainSashChanging(wxSplitterEvent& event)
{
    wxCommandEvent keep(wxEVT_BUTTON, ID_KEEP_CHAT_AT_BOTTOM);
    AddPendingEvent(keep);
    event.Skip();
}

void VandorClientFrm::OnKeepChatAtBottom(wxCommandEvent&)
{
    KeepCurrentPageAtBottom(true);
}

void VandorClientFrm::KeepCurrentPageAtBottom(bool repaintNow)
{
    if (!chatNotebook_)
        return;
    if (auto* page = dynamic_cast<ChannelPage*>(chatNotebook_->GetCurrentPage()))
        KeepChatAtBottom(page->ChatBox(), repaintNow);
}

void VandorClientFrm::OnMenuExit(wxCommandEvent&)
{
    ExitProgram();
}

void VandorClientFrm::OnMenuOptions(wxCommandEvent&)
{
    ShowOptionsDialog();
}

void VandorClientFrm::OnMenuAbout(wxCommandEvent&)
{
    ShowAboutBox(this);
}

void VandorClientFrm::OnMenuShowStatus(wxCommandEvent&)
{
    ServerDlg* status = chatView_->StatusWindow();
    status->SetIcon(clientIcon_);
    // Made before the main window stood on screen: it opens, the first
    // time, on the monitor the main window is on; later where it was left.
    if (!statusShownBefore_) {
        CentreOnMonitorOf(*status, *this);
        statusShownBefore_ = true;
    }
    status->Show();
    status->Raise();
}

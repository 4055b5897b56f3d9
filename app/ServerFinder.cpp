#include "ServerFinder.h"

#include "app/FrameIds.h"
#include "app/VandorClientFrm.h"
#include "base/WxTextBytes.h"
#include "browser/ServerBrowser.h"
#include "browser/ServerListCtrl.h"
#include "browser/ServerViewText.h"

ServerFinder::ServerFinder(VandorClientFrm& frame, wxToolBar* toolBar, wxMenuBar* menuBar)
    : frame_(frame), menuBar_(menuBar)
{
    toolBar->AddSeparator();
    text_ = new wxTextCtrl(toolBar, ID_FILTER_TEXT, "", wxDefaultPosition, wxSize(200, -1), wxTE_PROCESS_ENTER,
                           wxDefaultValidator, "ServerFilter");
    text_->SetHint("Filter servers (Ctrl+F)");
    text_->SetToolTip("Servers whose name, mode, world or players contain this text");
    toolBar->AddControl(text_);
    hideFull_ = new wxCheckBox(toolBar, ID_FILTER_HIDE_FULL, "Hide full");
    toolBar->AddControl(hideFull_);
    hideEmpty_ = new wxCheckBox(toolBar, ID_FILTER_HIDE_EMPTY, "Hide empty");
    toolBar->AddControl(hideEmpty_);
    openOnly_ = new wxCheckBox(toolBar, ID_FILTER_OPEN_ONLY, "Open only");
    openOnly_->SetToolTip("Only servers that take new players (the green tick)");
    toolBar->AddControl(openOnly_);
    ping_ = new wxChoice(toolBar, ID_FILTER_PING);
    ping_->Append("Any ping");
    for (int limit : kPingLimits)
        ping_->Append(wxString::Format("Ping < %d", limit));
    ping_->SetSelection(0);
    toolBar->AddControl(ping_);

    text_->Bind(wxEVT_TEXT, [this](wxCommandEvent&) { Apply(); });
    text_->Bind(wxEVT_TEXT_ENTER, [this](wxCommandEvent&) { GoToList(); });
    text_->Bind(wxEVT_KEY_DOWN, &ServerFinder::OnFieldKey, this);
    for (wxCheckBox* box : {hideFull_, hideEmpty_, openOnly_})
        box->Bind(wxEVT_CHECKBOX, [this](wxCommandEvent&) { Apply(); });
    ping_->Bind(wxEVT_CHOICE, [this](wxCommandEvent&) { Apply(); });

    auto* view = new wxMenu;
    view->Append(ID_MENU_FIND_SERVER, "&Find Server\tCtrl+F");
    view->AppendSeparator();
    view->AppendCheckItem(ID_MENU_HIDE_FULL, "Hide &Full Servers");
    view->AppendCheckItem(ID_MENU_HIDE_EMPTY, "Hide &Empty Servers");
    view->AppendCheckItem(ID_MENU_OPEN_ONLY, "&Open Servers Only");
    view->AppendSeparator();
    view->AppendRadioItem(ID_MENU_PING_ANY, "&Any Ping");
    int id = ID_MENU_PING_ANY + 1;
    for (int limit : kPingLimits)
        view->AppendRadioItem(id++, wxString::Format("Ping < %d", limit));
    view->AppendSeparator();
    const char* sortLabels[ServerColumnCount] = {"Sort by &Server", "Sort by &Mode", "Sort by &World",
                                                 "Sort by &Players", "Sort by P&ing"};
    for (int column = 0; column < ServerColumnCount; ++column)
        view->Append(ID_MENU_SORT_FIRST + column, sortLabels[column],
                     "Again for the other direction, a third time for the order of arrival");
    view->Append(ID_MENU_SORT_ARRIVAL, "Order of &Arrival");
    menuBar->Append(view, "&View");
    view->Bind(wxEVT_MENU, &ServerFinder::OnMenu, this);
}

ServerFinder::~ServerFinder() = default;

ServerFilter ServerFinder::CurrentFilter() const
{
    ServerFilter f;
    f.text = WxToBytes(text_->GetValue());
    f.hideFull = hideFull_->GetValue();
    f.hideEmpty = hideEmpty_->GetValue();
    f.openOnly = openOnly_->GetValue();
    const int choice = ping_->GetSelection();
    f.pingBelow = choice >= 1 && choice <= static_cast<int>(std::size(kPingLimits)) ? kPingLimits[choice - 1] : 0;
    return f;
}

void ServerFinder::Apply()
{
    ShowInMenu();
    if (ServerBrowser* browser = frame_.Browser())
        browser->SetServerFilter(CurrentFilter());
}

void ServerFinder::ShowInMenu()
{
    menuBar_->Check(ID_MENU_HIDE_FULL, hideFull_->GetValue());
    menuBar_->Check(ID_MENU_HIDE_EMPTY, hideEmpty_->GetValue());
    menuBar_->Check(ID_MENU_OPEN_ONLY, openOnly_->GetValue());
    menuBar_->Check(ID_MENU_PING_ANY + std::max(0, ping_->GetSelection()), true);
}

void ServerFinder::OnFieldKey(wxKeyEvent& event)
{
    switch (event.GetKeyCode()) {
    case WXK_ESCAPE:
        text_->Clear();  // sends the text event, which applies it
        break;
    case WXK_DOWN:
    case WXK_NUMPAD_DOWN:
        GoToList();
        break;
    default:
        event.Skip();
    }
}

void ServerFinder::GoToList()
{
    ServerListCtrl* list = frame_.ServerList();
    list->SetFocus();
    if (ServerBrowser* browser = frame_.Browser())
        browser->SelectFirstServer();
}

void ServerFinder::OnMenu(wxCommandEvent& event)
{
    const int id = event.GetId();
    ServerBrowser* browser = frame_.Browser();
    if (id == ID_MENU_FIND_SERVER) {
        text_->SetFocus();
        text_->SelectAll();
    } else if (id == ID_MENU_HIDE_FULL || id == ID_MENU_HIDE_EMPTY || id == ID_MENU_OPEN_ONLY) {
        wxCheckBox* box = id == ID_MENU_HIDE_FULL ? hideFull_ : id == ID_MENU_HIDE_EMPTY ? hideEmpty_ : openOnly_;
        box->SetValue(event.IsChecked());
        Apply();
    } else if (id >= ID_MENU_PING_ANY && id <= ID_MENU_PING_LAST) {
        ping_->SetSelection(id - ID_MENU_PING_ANY);
        Apply();
    } else if (id >= ID_MENU_SORT_FIRST && id <= ID_MENU_SORT_LAST) {
        if (browser)
            browser->ServerHeaderClicked(id - ID_MENU_SORT_FIRST);
    } else if (id == ID_MENU_SORT_ARRIVAL) {
        if (browser)
            browser->SetServerSort({});
    } else {
        event.Skip();
    }
}

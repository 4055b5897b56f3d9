/*
 * Turns the tool bar's controls and the View menu into one server filter, and carries out the View
 * menu's commands. The controls hold the filter's state: a menu choice is first written to its
 * control, then Apply copies the controls back to the menu's check marks and hands the filter to
 * the browser. The saved servers' submenus are rebuilt from the browser, with savedItems_ linking
 * their ids to addresses. The browser may be null and is asked for afresh at each use, whereas the
 * frame's server list must exist before construction.
 */
#include "ServerFinder.h"

#include <wx/datetime.h>

#include "app/FrameIds.h"
#include "app/VandorClientFrm.h"
#include "base/WxTextBytes.h"
#include "browser/ServerBrowser.h"
#include "browser/ServerListCtrl.h"
#include "browser/ServerViewText.h"
#include "chatui/ChannelPage.h"
#include "chatui/ChatCtrl.h"
#include "chatui/FindBar.h"

ServerFinder::ServerFinder(VandorClientFrm& frame, wxToolBar* toolBar, wxMenuBar* menuBar)
    : frame_(frame), menuBar_(menuBar)
{
    toolBar->AddSeparator();
    // wxTE_PROCESS_ENTER makes the field send wxEVT_TEXT_ENTER; without it, Enter would not reach
    // GoToList.
    text_ = new wxTextCtrl(toolBar, ID_FILTER_TEXT, "", wxDefaultPosition, toolBar->FromDIP(wxSize(200, -1)), wxTE_PROCESS_ENTER,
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
    // Entry 0 means no limit, so the limit at index i sits at entry i + 1. CurrentFilter and the
    // menu's ping ids rely on this order.
    for (int limit : kPingLimits)
        ping_->Append(wxString::Format("Ping < %d", limit));
    ping_->SetSelection(0);
    toolBar->AddControl(ping_);
    favourites_ = new wxCheckBox(toolBar, ID_FILTER_FAVOURITES, "Favourites");
    favourites_->SetToolTip("Only your favourite servers (Ctrl+D adds or removes the selected one)");
    toolBar->AddControl(favourites_);

    text_->Bind(wxEVT_TEXT, [this](wxCommandEvent&) { Apply(); });
    text_->Bind(wxEVT_TEXT_ENTER, [this](wxCommandEvent&) { GoToList(); });
    text_->Bind(wxEVT_KEY_DOWN, &ServerFinder::OnFieldKey, this);
    for (wxCheckBox* box : {hideFull_, hideEmpty_, openOnly_, favourites_})
        box->Bind(wxEVT_CHECKBOX, [this](wxCommandEvent&) { Apply(); });
    ping_->Bind(wxEVT_CHOICE, [this](wxCommandEvent&) { Apply(); });

    auto* view = new wxMenu;
    view->Append(ID_MENU_FIND_SERVER, "&Find Server\tCtrl+F");
    view->AppendCheckItem(ID_MENU_STATUS_BAR, "Status &Bar");
    view->AppendSeparator();
    view->AppendCheckItem(ID_MENU_HIDE_FULL, "Hide &Full Servers");
    view->AppendCheckItem(ID_MENU_HIDE_EMPTY, "Hide &Empty Servers");
    view->AppendCheckItem(ID_MENU_OPEN_ONLY, "&Open Servers Only");
    view->AppendSeparator();
    view->AppendRadioItem(ID_MENU_PING_ANY, "&Any Ping");
    // The ids follow the ping control's entries: "Ping < 150" is entry 2 and ID_MENU_PING_ANY + 2.
    // OnMenu and ShowInMenu convert by plain subtraction and addition, so a longer kPingLimits
    // needs an ID_MENU_PING_LAST that covers it. The radio items must stay adjacent to form one
    // group.
    int id = ID_MENU_PING_ANY + 1;
    for (int limit : kPingLimits)
        view->AppendRadioItem(id++, wxString::Format("Ping < %d", limit));
    view->AppendSeparator();
    // In column order: OnMenu passes the offset from ID_MENU_SORT_FIRST on as the column number.
    const char* sortLabels[ServerColumnCount] = {"Sort by &Server", "Sort by &Mode", "Sort by &World",
                                                 "Sort by &Players", "Sort by P&ing"};
    for (int column = 0; column < ServerColumnCount; ++column)
        view->Append(ID_MENU_SORT_FIRST + column, sortLabels[column],
                     "Again for the other direction, a third time for the order of arrival");
    view->Append(ID_MENU_SORT_ARRIVAL, "Order of &Arrival");
    view->AppendSeparator();
    view->Append(ID_MENU_TOGGLE_FAVOURITE, "Add or Remove &Favourite\tCtrl+D",
                 "The selected server becomes a favourite, or stops being one");
    view->AppendCheckItem(ID_MENU_FAVOURITES_ONLY, "Favourites O&nly");
    favouritesMenu_ = new wxMenu;
    view->AppendSubMenu(favouritesMenu_, "Fa&vourite Servers");
    recentMenu_ = new wxMenu;
    view->AppendSubMenu(recentMenu_, "&Recent Servers");
    // Filling the submenus on opening means that a changed favourite or a new join need not notify
    // them. Skip lets other handlers see the event too.
    view->Bind(wxEVT_MENU_OPEN, [this](wxMenuEvent& event) {
        event.Skip();
        FillSavedMenus();
    });
    frame_.ServerList()->Bind(wxEVT_LIST_ITEM_RIGHT_CLICK, &ServerFinder::OnServerRightClick, this);
    menuBar->Append(view, "&View");
    // On the frame: the menu bar's items, their accelerators and the server
    // list's context menu all end there.
    frame_.Bind(wxEVT_MENU, &ServerFinder::OnMenu, this, ID_MENU_FIND_SERVER, ID_MENU_SAVED_LAST);
}

ServerFinder::~ServerFinder()
{
    // Unbind must name the same handler and id range as the Bind in the constructor, or it finds
    // nothing to remove. The frame must still be alive here.
    frame_.Unbind(wxEVT_MENU, &ServerFinder::OnMenu, this, ID_MENU_FIND_SERVER, ID_MENU_SAVED_LAST);
}

ServerFilter ServerFinder::CurrentFilter() const
{
    ServerFilter f;
    f.text = WxToBytes(text_->GetValue());
    f.hideFull = hideFull_->GetValue();
    f.hideEmpty = hideEmpty_->GetValue();
    f.openOnly = openOnly_->GetValue();
    f.favouritesOnly = favourites_->GetValue();
    const int choice = ping_->GetSelection();
    // Selection 2 gives kPingLimits[1], which is 150. Entry 0, and the -1 of a control without a
    // selection, both give 0, meaning no limit.
    f.pingBelow = choice >= 1 && choice <= static_cast<int>(std::size(kPingLimits)) ? kPingLimits[choice - 1] : 0;
    return f;
}

void ServerFinder::Apply()
{
    // The menu is brought into line even while there is no browser to take the filter.
    ShowInMenu();
    if (ServerBrowser* browser = frame_.Browser())
        browser->SetServerFilter(CurrentFilter());
}

// Check sends no menu event, so this does not lead back into OnMenu. Checking one ping item clears
// the others of its radio group.
void ServerFinder::ShowInMenu()
{
    menuBar_->Check(ID_MENU_HIDE_FULL, hideFull_->GetValue());
    menuBar_->Check(ID_MENU_HIDE_EMPTY, hideEmpty_->GetValue());
    menuBar_->Check(ID_MENU_OPEN_ONLY, openOnly_->GetValue());
    menuBar_->Check(ID_MENU_FAVOURITES_ONLY, favourites_->GetValue());
    // A ping control without a selection reports -1, which is shown as "Any Ping" rather than
    // reaching the id before the group.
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
        // Without Skip the field would not receive ordinary keys, and nothing could be typed. The
        // keys handled above are deliberately kept from it.
        event.Skip();
    }
}

// Acts on the browser's row to join, not on a row passed in, so the shortcut, the View menu and
// the context menu share it. Without a browser or a server in that row nothing happens.
void ServerFinder::ToggleFavourite()
{
    ServerBrowser* browser = frame_.Browser();
    const ServerRecord* server = browser ? browser->ServerForRow(browser->RowToJoin()) : nullptr;
    if (server)
        browser->SetFavourite(*server, !browser->Saved().IsFavourite(server->address, server->port));
}

void ServerFinder::OnServerRightClick(wxListEvent& event)
{
    ServerBrowser* browser = frame_.Browser();
    ServerListCtrl* list = frame_.ServerList();
    const long row = event.GetIndex();
    const ServerRecord* server = browser ? browser->ServerForRow(row) : nullptr;
    if (!server)
        return;
    // The menu's favourite command works on the browser's row to join and not on the clicked one,
    // so the clicked row is selected first. A row that is already selected leaves the selection as
    // it is. The second set of flags is the mask of states to change.
    if (!list->IsRowSelected(row))
        list->SetItemState(row, wxLIST_STATE_SELECTED | wxLIST_STATE_FOCUSED, wxLIST_STATE_SELECTED | wxLIST_STATE_FOCUSED);
    // The menu can live on the stack because PopupMenu returns only after it has been dismissed.
    wxMenu menu;
    const bool favourite = browser->Saved().IsFavourite(server->address, server->port);
    menu.Append(ID_MENU_TOGGLE_FAVOURITE, favourite ? "Remove from Favourites\tCtrl+D" : "Add to Favourites\tCtrl+D");
    menu.Append(ID_MENU_JOIN_GAME, "&Join Game\tF6");
    // Its items go up to the frame, as the menu bar's do.
    list->PopupMenu(&menu);
}

namespace {

// Takes seconds since the Unix epoch and formats them in local time: a join from today shows only
// the time, one from another day its date as well.
std::string WhenJoined(int64_t seconds)
{
    const wxDateTime when(static_cast<time_t>(seconds));
    const bool today = when.IsSameDate(wxDateTime::Now());
    return std::string(when.Format(today ? "%H:%M" : "%Y-%m-%d %H:%M").utf8_str());
}

}  // namespace

void ServerFinder::FillSavedMenus()
{
    ServerBrowser* browser = frame_.Browser();
    if (!browser)
        return;
    // Destroy removes the item and frees it, so the next one moves to position 0 until none is
    // left. Any "(none)" placeholder goes the same way. The id table is cleared along with the
    // items, since the two must match.
    for (wxMenu* menu : {favouritesMenu_, recentMenu_})
        while (menu->GetMenuItemCount())
            menu->Destroy(menu->FindItemByPosition(0));
    savedItems_.clear();
    auto add = [&](wxMenu* menu, const std::string& address, const std::string& port, std::string label) {
        // Both submenus draw on one range of ids, favourites first. Once it is used up, further
        // servers are left out, so a long list of favourites shortens the recent one.
        if (ID_MENU_SAVED_FIRST + static_cast<int>(savedItems_.size()) > ID_MENU_SAVED_LAST)
            return;
        const ServerRecord* listed = browser->ServerForRow(browser->RowOfServer(address, port));
        if (!listed) {
            // A server without a row can still be in the directory, for instance when the filter
            // hides it, so only one missing from both is marked.
            const int index = browser->Directory().FindServerByAddress(address, port);
            if (index < 0)
                label += " (not listed)";
        }
        // The id uses the table's size before the pair is added: the third server gets
        // ID_MENU_SAVED_FIRST + 2 and lands in savedItems_[2]. Adding the pair first would shift
        // every id by one.
        menu->Append(ID_MENU_SAVED_FIRST + static_cast<int>(savedItems_.size()), BytesToWx(label));
        savedItems_.emplace_back(address, port);
    };
    for (const SavedServer& s : browser->Saved().Favourites()) {
        const int index = browser->Directory().FindServerByAddress(s.address, s.port);
        // The name of a favourite comes from the directory, so one that is not there is labelled
        // by address and port alone. Recent servers carry their own name.
        std::string name = index >= 0 ? std::string(browser->Directory().Server(index).status.Field(StatusField::HostName)) : "";
        add(favouritesMenu_, s.address, s.port, (name.empty() ? "" : name + "  ") + s.address + ":" + s.port);
    }
    for (const RecentServer& r : browser->Saved().Recent())
        add(recentMenu_, r.server.address, r.server.port,
            (r.name.empty() ? "" : r.name + "  ") + r.server.address + ":" + r.server.port + ", " +
                WhenJoined(r.joinedAt));
    // The placeholder is disabled and takes no id from the saved range, so it never stands for an
    // entry of savedItems_.
    if (!favouritesMenu_->GetMenuItemCount())
        favouritesMenu_->Append(wxID_ANY, "(none)")->Enable(false);
    if (!recentMenu_->GetMenuItemCount())
        recentMenu_->Append(wxID_ANY, "(none)")->Enable(false);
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
        // With the focus in a channel page's view, input line or find bar,
        // Ctrl+F searches that page; anywhere else it filters servers.
        wxWindow* focus = wxWindow::FindFocus();
        // Climbs from the focused window to the nearest channel page. With no focus the loop does
        // not run, and the filter field is chosen.
        for (wxWindow* w = focus; w; w = w->GetParent()) {
            if (auto* page = dynamic_cast<ChannelPage*>(w)) {
                FindBar* bar = page->FindInPage();
                const bool inBar = focus == bar || (focus && focus->GetParent() == bar);
                if (focus == page->ChatBox() || focus == page->CommandEdit() || inBar) {
                    bar->Open();
                    return;
                }
                // The focus is on a channel page but in none of its searchable parts, so the
                // filter field gets it after all.
                break;
            }
        }
        text_->SetFocus();
        text_->SelectAll();
    } else if (id == ID_MENU_HIDE_FULL || id == ID_MENU_HIDE_EMPTY || id == ID_MENU_OPEN_ONLY ||
               id == ID_MENU_FAVOURITES_ONLY) {
        wxCheckBox* box = id == ID_MENU_HIDE_FULL    ? hideFull_
                          : id == ID_MENU_HIDE_EMPTY ? hideEmpty_
                          : id == ID_MENU_OPEN_ONLY  ? openOnly_
                                                     : favourites_;
        // The event carries the item's new state. SetValue sends no checkbox event, so Apply has
        // to be called here; the same holds for SetSelection below.
        box->SetValue(event.IsChecked());
        Apply();
    } else if (id >= ID_MENU_PING_ANY && id <= ID_MENU_PING_LAST) {
        ping_->SetSelection(id - ID_MENU_PING_ANY);
        Apply();
    } else if (id >= ID_MENU_SORT_FIRST && id <= ID_MENU_SORT_LAST) {
        // Goes the same way as a click on the column header, which is why choosing the item again
        // changes the direction.
        if (browser)
            browser->ServerHeaderClicked(id - ID_MENU_SORT_FIRST);
    } else if (id == ID_MENU_SORT_ARRIVAL) {
        if (browser)
            browser->SetServerSort({});
    } else if (id == ID_MENU_TOGGLE_FAVOURITE) {
        ToggleFavourite();
    } else if (id >= ID_MENU_SAVED_FIRST && id <= ID_MENU_SAVED_LAST) {
        const auto k = static_cast<size_t>(id - ID_MENU_SAVED_FIRST);
        // The id range can be larger than the list of saved servers, so the index is checked
        // before use.
        if (k < savedItems_.size()) {
            // Copies, not references: savedItems_ is cleared each time the submenus are refilled.
            const auto [address, port] = savedItems_[k];
            const long row = browser ? browser->RowOfServer(address, port) : -1;
            if (row >= 0)
                frame_.JoinGame(row);  // asks first when it is full
            else
                frame_.JoinServer(address, port);
        }
    } else {
        // An id in the bound range that has no branch here goes on to the frame's other handlers.
        event.Skip();
    }
}

/*
 * Builds a channel's page: chat box, find bar and input line on the left of a splitter, user count
 * and user tree on the right. The tree is also the page's record of its users: the input line's
 * keys read nicknames from it, and the menu commands act on its selected item. The "not joined"
 * line lives in the same tree, so handlers must tell it from a user. Typed lines, private chats,
 * ignoring and logging are passed to host_, which may be null.
 */
#include "chatui/ChannelPage.h"

#include "chatui/FindBar.h"

#include <wx/settings.h>
#include <wx/sizer.h>

#include "base/UserSettings.h"
#include "base/WxFonts.h"
#include "base/WxTextBytes.h"
#include "chatui/ChatCtrl.h"
#include "chatui/InputLineKeys.h"

wxBEGIN_EVENT_TABLE(ChannelPage, wxPanel)
    EVT_TREE_ITEM_ACTIVATED(ChannelPage::ID_USER_LIST, ChannelPage::OnItemActivated)
    EVT_TREE_BEGIN_DRAG(ChannelPage::ID_USER_LIST, ChannelPage::OnSelectEventItem)
    EVT_TREE_BEGIN_RDRAG(ChannelPage::ID_USER_LIST, ChannelPage::OnSelectEventItem)
    EVT_TREE_ITEM_RIGHT_CLICK(ChannelPage::ID_USER_LIST, ChannelPage::OnSelectEventItem)
    EVT_TREE_ITEM_MENU(ChannelPage::ID_USER_LIST, ChannelPage::OnItemMenu)
    EVT_MENU(ChannelPage::ID_PRIVATE_CHAT, ChannelPage::OnPrivateChat)
    EVT_MENU(ChannelPage::ID_IGNORE, ChannelPage::OnIgnore)
    EVT_MENU(ChannelPage::ID_STOP_IGNORING, ChannelPage::OnIgnore)
    EVT_TEXT_ENTER(ChannelPage::ID_COMMAND_EDIT, ChannelPage::OnEnter)
    EVT_SPLITTER_SASH_POS_CHANGING(ChannelPage::ID_SPLITTER, ChannelPage::OnSashChanging)
    EVT_SIZE(ChannelPage::OnSize)
wxEND_EVENT_TABLE()

ChannelPage::ChannelPage(wxWindow* notebook, ChatWindowHost* host, const std::string& name,
                         wxWindowID id, const wxPoint& pos, const wxSize& size)
    : wxPanel(notebook, id, pos, size, wxTAB_TRAVERSAL | wxNO_BORDER, "panel"), host_(host), name_(name)
{
    // Both panes are children of the splitter, and the splitter alone fills the page.
    splitter_ = new wxSplitterWindow(this, ID_SPLITTER, wxDefaultPosition, wxDefaultSize,
                                     wxSP_3D | wxSP_LIVE_UPDATE, "splitter");

    auto* left = new wxPanel(splitter_, wxID_ANY, FromDIP(wxPoint(5, 7)), FromDIP(wxSize(160, 136)),
                             wxTAB_TRAVERSAL | wxNO_BORDER, "panel");
    auto* leftSizer = new wxBoxSizer(wxVERTICAL);
    left->SetSizer(leftSizer);
    chatBox_ = new ChatCtrl(left, ID_CHAT_BOX, FromDIP(wxPoint(0, 0)), FromDIP(wxSize(346, 85)), "ChatBox");
    leftSizer->Add(chatBox_, 1, wxEXPAND, 0);
    commandEdit_ = new wxTextCtrl(left, ID_COMMAND_EDIT, wxEmptyString, FromDIP(wxPoint(2, 85)), FromDIP(wxSize(341, 21)),
                                  wxWANTS_CHARS | wxTE_PROCESS_ENTER, wxDefaultValidator, "CommandEdit");
    commandEdit_->SetFont(ChatFont());
    leftSizer->Add(commandEdit_, 0, wxEXPAND, 0);
    // Created after the chat box and the input line because it is given both.
    findBar_ = new FindBar(left, chatBox_, commandEdit_);
    // Index 1 places the bar between the chat box and the input line, although it was created
    // last.
    leftSizer->Insert(1, findBar_, 0, wxEXPAND, 0);
    // Ctrl+F only while the focus is in the chat side of the page; elsewhere
    // in the main window it stays the server filter's.
    left->Bind(wxEVT_CHAR_HOOK, [this](wxKeyEvent& event) {
        if (FindBar::IsOpenKey(event))
            findBar_->Open();
        else
            event.Skip();
    });

    auto* right = new wxPanel(splitter_, wxID_ANY, wxDefaultPosition, wxDefaultSize, wxTAB_TRAVERSAL | wxNO_BORDER,
                              "userPane");
    auto* rightSizer = new wxBoxSizer(wxVERTICAL);
    right->SetSizer(rightSizer);
    // Without auto-resize a new label keeps the width the sizer gave it, and a text too long for
    // the pane ends in an ellipsis.
    userCount_ = new wxStaticText(right, wxID_ANY, wxEmptyString, wxDefaultPosition, wxDefaultSize,
                                  wxST_NO_AUTORESIZE | wxST_ELLIPSIZE_END, "UserCount");
    rightSizer->Add(userCount_, 0, wxEXPAND | wxLEFT | wxRIGHT, FromDIP(2));
    userList_ = new wxTreeCtrl(right, ID_USER_LIST, FromDIP(wxPoint(175, 5)), FromDIP(wxSize(145, 140)),
                               wxTR_HIDE_ROOT | wxTR_HAS_BUTTONS, wxDefaultValidator, "UserList");
    userList_->SetFont(ListFont());
    rightSizer->Add(userList_, 1, wxEXPAND);

    auto* sizer = new wxBoxSizer(wxHORIZONTAL);
    sizer->Add(splitter_, 1, wxEXPAND);
    SetSizer(sizer);

    userMenu_.Append(ID_PRIVATE_CHAT, "Private Chat");
    userMenu_.AppendSeparator();
    userMenu_.Append(ID_IGNORE, "Ignore");
    userMenu_.Append(ID_STOP_IGNORING, "Stop ignoring");

    splitter_->SetMinimumPaneSize(FromDIP(130));
    // A negative position counts from the right edge, so this sets the width of the user list.
    splitter_->SplitVertically(left, right, -FromDIP(kUserListWidth));
    // The left pane takes every change of width, the user list keeps its own.
    splitter_->SetSashGravity(1.0);

    // The root is hidden; user lines are its direct children, and handlers compare with root_
    // because it is not a user.
    root_ = userList_->AddRoot("Root");
    userList_->Bind(wxEVT_KEY_DOWN, &ChannelPage::OnUserListKey, this);

    // The nicknames are collected anew at each call, so joins, parts and renames need no second
    // list. The cookie carries the tree's place from one child to the next.
    inputKeys_ = std::make_unique<InputLineKeys>(commandEdit_, [this] {
        std::vector<std::string> nicks;
        wxTreeItemIdValue cookie;
        for (wxTreeItemId item = userList_->GetFirstChild(root_, cookie); item.IsOk();
             item = userList_->GetNextChild(root_, cookie)) {
            const std::string line = WxToBytes(userList_->GetItemText(item));
            nicks.emplace_back(NickOfUserLine(line));
        }
        return nicks;
    });
}

// Defined here because deleting inputKeys_ needs the complete InputLineKeys type.
ChannelPage::~ChannelPage() = default;

void ChannelPage::AppendChatText(const std::string& text, ChatStyle style)
{
    // The setting is read for each text, so switching the log on or off takes effect with the next
    // one. Notification pages are not logged.
    const bool log = host_ && !notification_ && host_->Settings().LogChat;
    std::function<void(const std::string&)> onPiece;
    if (log)
        onPiece = [this](const std::string& piece) { host_->LogChatText(name_, piece); };
    // onPiece stays an empty function when nothing is to be logged.
    chatBox_->AppendChatText(text, style, kChannelResetCode, ChatCtrl::FollowFrom::Snapshot, onPiece);
}

wxTreeItemId ChannelPage::AddUserLine(const std::string& text)
{
    return userList_->AppendItem(root_, BytesToWx(text));
}

void ChannelPage::SetUserLineText(wxTreeItemId item, const std::string& text)
{
    // An invalid item is ignored, so callers may pass the result of a failed lookup.
    if (item.IsOk())
        userList_->SetItemText(item, BytesToWx(text));
}

void ChannelPage::DeleteUserLine(wxTreeItemId item)
{
    // Deleting the root would take all the lines with it and leave root_ pointing at nothing.
    if (item.IsOk() && item != root_)
        userList_->Delete(item);
}

void ChannelPage::DeleteAllUserLines()
{
    userList_->DeleteChildren(root_);
    // The "not joined" line was a child of the root too and is gone, so its handle must not be
    // kept.
    notJoinedLine_ = wxTreeItemId();
}

void ChannelPage::ShowJoined(bool joined)
{
    // Without this check, a repeated call would delete a line that is not there or clear and
    // rebuild the list for nothing.
    if (joined == Joined())
        return;
    if (joined) {
        userList_->Delete(notJoinedLine_);
        notJoinedLine_ = wxTreeItemId();
    } else {
        // Users of a channel that was left are no longer known, so their lines make way for the
        // grey one.
        DeleteAllUserLines();
        notJoinedLine_ = userList_->AppendItem(root_, "not joined");
        userList_->SetItemTextColour(notJoinedLine_, wxSystemSettings::GetColour(wxSYS_COLOUR_GRAYTEXT));
    }
}

void ChannelPage::OnItemActivated(wxTreeEvent&)
{
    // Runs after the tree has finished with the double click.
    QueueEvent(new wxCommandEvent(wxEVT_MENU, ID_PRIVATE_CHAT));
}

void ChannelPage::OnSelectEventItem(wxTreeEvent& event)
{
    // The menu commands work on the selection, so the item under the pointer has to become
    // selected before the menu opens.
    if (event.GetItem().IsOk())
        userList_->SelectItem(event.GetItem());
}

void ChannelPage::OnItemMenu(wxTreeEvent& event)
{
    // At the pointer for a click; the list gives the item's place for the
    // menu key.
    UpdateUserMenu();
    // The event's point is relative to the tree, while PopupMenu wants it relative to this page;
    // the way between them goes through screen coordinates.
    PopupMenu(&userMenu_, ScreenToClient(userList_->ClientToScreen(event.GetPoint())));
}

void ChannelPage::OnUserListKey(wxKeyEvent& event)
{
    const bool menuKey =
        event.GetKeyCode() == WXK_MENU || (event.GetKeyCode() == WXK_F10 && event.GetModifiers() == wxMOD_SHIFT);
    // Skipping leaves arrows, Enter and type-ahead to the tree.
    if (!menuKey) {
        event.Skip();
        return;
    }
    // From the keyboard the menu opens at the selected user, not wherever
    // the pointer happens to be.
    wxTreeItemId item = userList_->GetSelection();
    // With no user selected the first line is taken; an empty list opens no menu.
    if (!item.IsOk() || item == root_) {
        wxTreeItemIdValue cookie;
        item = userList_->GetFirstChild(root_, cookie);
        if (!item.IsOk())
            return;
        userList_->SelectItem(item);
    }
    // Must come before GetBoundingRect, which fails for an item scrolled out of view.
    userList_->EnsureVisible(item);
    wxRect rect;
    if (!userList_->GetBoundingRect(item, rect, true))
        return;
    UpdateUserMenu();
    // The lower left corner of the item's text puts the menu just under the name.
    PopupMenu(&userMenu_, ScreenToClient(userList_->ClientToScreen(rect.GetBottomLeft())));
}

void ChannelPage::OnPrivateChat(wxCommandEvent&)
{
    const wxTreeItemId item = userList_->GetSelection();
    // Activation and the menu both end here, so this check is what keeps a double click on the
    // "not joined" line from opening a chat.
    if (host_ && item.IsOk() && item != root_ && item != notJoinedLine_)
        host_->PrivateChatRequested(this, item);
}

void ChannelPage::OnEnter(wxCommandEvent&)
{
    if (host_)
        EnterInputLine(commandEdit_,
                       [this](const std::string& value) { return host_->ChannelInputEntered(this, value); });
}

void ChannelPage::OnSize(wxSizeEvent& event)
{
    // Lets the sizer lay out the splitter for the new size.
    event.Skip();
    // Pages are built at a placeholder size and sized by the notebook (and
    // the toolkit) in several steps; until the user moves the sash, it is put
    // back at client width - 180 once each size has been applied.
    if (!userMovedSash_)
        CallAfter([this] {
            // Read when the delayed call runs, so the width is the one after layout and not the
            // one at the time of the event.
            const int width = splitter_->GetClientSize().x;
            // The flag is tested again because a drag may have started since the call was queued.
            // With panes of at least 130 and a list of 180, narrower than 440 (before DPI scaling)
            // leaves the sash where it is.
            if (!userMovedSash_ && width >= 2 * splitter_->GetMinimumPaneSize() + FromDIP(kUserListWidth))
                splitter_->SetSashPosition(width - FromDIP(kUserListWidth));
        });
}

void ChannelPage::OnSashChanging(wxSplitterEvent& event)
{
    // From the first drag on, OnSize no longer moves the sash.
    userMovedSash_ = true;
    KeepChatAtBottom(chatBox_);
    event.Skip();
}

bool ScrollChannelPageToEnd(wxWindow* page)
{
    // A null page or one of another kind gives null here, and the caller gets false.
    auto* channelPage = dynamic_cast<ChannelPage*>(page);
    if (!channelPage)
        return false;
    channelPage->ChatBox()->RequestScrollToEnd();
    return true;
}

// Must run before each opening of the menu, since one menu serves all users. At most one of the
// two ignore entries is enabled, and neither when no user is selected.
void ChannelPage::UpdateUserMenu()
{
    const wxTreeItemId item = userList_->GetSelection();
    const bool user = host_ && item.IsOk() && item != root_ && item != notJoinedLine_;
    // The host is asked only about real users, never about the root or the "not joined" line.
    const bool ignored = user && host_->UserIgnored(this, item);
    userMenu_.Enable(ID_IGNORE, user && !ignored);
    userMenu_.Enable(ID_STOP_IGNORING, user && ignored);
}

void ChannelPage::OnIgnore(wxCommandEvent& event)
{
    const wxTreeItemId item = userList_->GetSelection();
    // Both menu entries share this handler; the event's id tells ignoring from stopping.
    if (host_ && item.IsOk() && item != root_ && item != notJoinedLine_)
        host_->IgnoreRequested(this, item, event.GetId() == ID_IGNORE);
}

void ChannelPage::SetUserCountText(const std::string& text)
{
    const wxString shown = BytesToWx(text);
    // Setting an equal label again would only repaint it, and the count often stays the same.
    if (userCount_->GetLabel() != shown)
        userCount_->SetLabel(shown);
}

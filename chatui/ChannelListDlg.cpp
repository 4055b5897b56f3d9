/*
 * Shows the channel list through a virtual list control that keeps no text of its own. The dialog
 * owns the rows; the control asks for each cell through OnGetItemText and knows only how many
 * there are. Every change to rows_ must therefore be followed by SetItemCount.
 */
#include "chatui/ChannelListDlg.h"

#include "base/WxFonts.h"
#include "base/WxTextBytes.h"
#include "chatui/ChatWindowHost.h"
#include "chatui/WindowSystem.h"

namespace {

// Rows are supplied on demand, so that thousands of channels cost nothing
// until they are scrolled into view.
class ChannelListView : public wxListCtrl {
public:
    ChannelListView(wxWindow* parent, const std::vector<ChannelListDlg::Row>& rows)
        : wxListCtrl(parent, ChannelListDlg::ID_CHANNEL_LIST, wxWindow::FromDIP(wxPoint(5, 5), parent),
                     wxWindow::FromDIP(wxSize(151, 143), parent),
                     wxLC_REPORT | wxLC_VIRTUAL, wxDefaultValidator, "ChannelList"),
          rows_(rows)
    {
    }

    wxString OnGetItemText(long item, long column) const override
    {
        // Guards against a row the control still asks for after the rows have shrunk.
        if (item < 0 || static_cast<size_t>(item) >= rows_.size())
            return wxString();
        const ChannelListDlg::Row& row = rows_[item];
        return BytesToWx(column == 0 ? row.channel : column == 1 ? row.users : row.topic);
    }

private:
    // A reference to the dialog's own vector, so added rows are seen without copying.
    const std::vector<ChannelListDlg::Row>& rows_;
};

}  // namespace

wxBEGIN_EVENT_TABLE(ChannelListDlg, wxDialog)
    EVT_LIST_ITEM_ACTIVATED(ChannelListDlg::ID_CHANNEL_LIST, ChannelListDlg::OnActivated)
    EVT_CLOSE(ChannelListDlg::OnClose)
wxEND_EVENT_TABLE()

ChannelListDlg::ChannelListDlg(ChatWindowHost* host, wxWindow* parent, wxWindowID id,
                               const wxString& title, const wxPoint& pos, const wxSize& size, long style)
    : wxDialog(parent, id, title, pos, size, style, "dialog"), host_(host)
{
    // A free-standing window of its own, stacked like the main window.
    WindowSystem::UseOrdinaryWindowType(*this);
    // The parent window owns and deletes the control.
    list_ = new ChannelListView(this, rows_);
    list_->InsertColumn(0, "Channel", wxLIST_FORMAT_LEFT, FromDIP(238));
    list_->InsertColumn(1, "Users", wxLIST_FORMAT_LEFT, FromDIP(91));
    list_->InsertColumn(2, "Topic", wxLIST_FORMAT_LEFT, FromDIP(308));
    list_->SetFont(ListFont());
    SetTitle(title);
    // This and Center replace the size and position given to the constructor.
    SetSize(FromDIP(wxSize(509, 396)));
    Center();
}

void ChannelListDlg::AddChannelRow(const std::string& channel, const std::string& users,
                                   const std::string& topic)
{
    // The row is stored before the count grows, so the control is not told of a row that does not
    // exist yet.
    rows_.push_back({channel, users, topic});
    list_->SetItemCount(static_cast<long>(rows_.size()));
}

void ChannelListDlg::ClearChannelRows()
{
    rows_.clear();
    list_->SetItemCount(0);
    // Repaints the emptied list so that no old rows stay on the screen.
    list_->Refresh();
}

void ChannelListDlg::OnActivated(wxListEvent&)
{
    const long row = list_->GetNextItem(-1, wxLIST_NEXT_ALL, wxLIST_STATE_SELECTED);
    // GetNextItem gives -1 when nothing is selected.
    if (row < 0 || static_cast<size_t>(row) >= rows_.size() || !host_)
        return;
    host_->ChannelRowActivated(rows_[row].channel);
}

void ChannelListDlg::OnClose(wxCloseEvent&)
{
    // The host is told first, while the pointer it gets is still valid.
    if (host_)
        host_->ChannelListClosing(this);
    // Closing a wxDialog only hides it by default, so it has to be destroyed here.
    Destroy();
}

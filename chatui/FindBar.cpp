/*
 * Typing, Enter and the two direction buttons all end in Find, which reads the field, asks
 * FindInLines for a match and hands a hit to ShowMatch to select and scroll to. The shared state
 * is match_, the place the next search starts from; OnText clears it, so edited text is searched
 * afresh. Open and Close change only visibility and focus, so a reopened bar carries on from the
 * match it last showed.
 */
#include "chatui/FindBar.h"

#include <wx/sizer.h>

#include <algorithm>
#include <string>

#include "chatui/ChatCtrl.h"

namespace {
constexpr size_t kLinesAboveMatch = 3;
}

FindBar::FindBar(wxWindow* parent, ChatCtrl* view, wxTextCtrl* input)
    : wxPanel(parent, wxID_ANY, wxDefaultPosition, wxDefaultSize, wxTAB_TRAVERSAL, "FindBar"),
      view_(view),
      input_(input)
{
    // Hidden before its controls exist, so that none is ever allocated the
    // empty space a closed bar has.
    Hide();
    auto* sizer = new wxBoxSizer(wxHORIZONTAL);
    field_ = new wxTextCtrl(this, wxID_ANY, "", wxDefaultPosition, FromDIP(wxSize(200, -1)), 0,
                            wxDefaultValidator, "FindField");
    field_->SetHint("Find in this window");
    auto* previous = new wxButton(this, wxID_ANY, "Older", wxDefaultPosition, wxDefaultSize,
                                  wxBU_EXACTFIT, wxDefaultValidator, "FindOlder");
    previous->SetToolTip("The previous match, back in time (Enter)");
    auto* next = new wxButton(this, wxID_ANY, "Newer", wxDefaultPosition, wxDefaultSize,
                              wxBU_EXACTFIT, wxDefaultValidator, "FindNewer");
    next->SetToolTip("The next match, forward in time (Shift+Enter)");
    auto* close = new wxButton(this, wxID_ANY, "Close", wxDefaultPosition, wxDefaultSize,
                               wxBU_EXACTFIT, wxDefaultValidator, "FindClose");
    close->SetToolTip("Escape");
    status_ = new wxStaticText(this, wxID_ANY, "");
    sizer->Add(field_, 1, wxALIGN_CENTER_VERTICAL | wxALL, FromDIP(2));
    sizer->Add(previous, 0, wxALIGN_CENTER_VERTICAL | wxALL, FromDIP(2));
    sizer->Add(next, 0, wxALIGN_CENTER_VERTICAL | wxALL, FromDIP(2));
    sizer->Add(status_, 0, wxALIGN_CENTER_VERTICAL | wxALL, FromDIP(4));
    sizer->Add(close, 0, wxALIGN_CENTER_VERTICAL | wxALL, FromDIP(2));
    SetSizer(sizer);

    // The hook sees Enter and Escape before a dialog turns them into its
    // default button or its closing.
    field_->Bind(wxEVT_CHAR_HOOK, &FindBar::OnFieldKey, this);
    field_->Bind(wxEVT_TEXT, &FindBar::OnText, this);
    previous->Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { Find(SearchDirection::Older); });
    next->Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { Find(SearchDirection::Newer); });
    close->Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { Close(); });
}

bool FindBar::IsOpenKey(const wxKeyEvent& event)
{
    return event.GetModifiers() == wxMOD_CONTROL && event.GetKeyCode() == 'F';
}

void FindBar::Open()
{
    // The parent is laid out again only when visibility changes; on a bar already open this just
    // refocuses the field and selects its text, so that typing replaces the old search.
    if (!IsShown()) {
        wxPanel::Show();
        GetParent()->Layout();
    }
    field_->SetFocus();
    field_->SelectAll();
}

void FindBar::Close()
{
    if (IsShown()) {
        Hide();
        GetParent()->Layout();
    }
    // Without an input line the focus is left to the toolkit.
    if (input_) {
        input_->SetFocus();
    }
}

bool FindBar::Find(SearchDirection direction)
{
    // UTF-8, because the match offsets are byte offsets into the stored lines.
    const std::string needle = field_->GetValue().utf8_string();
    // A failed search leaves match_ as it was, so the next one starts from the same place.
    const auto found = FindInLines(view_->Store(), needle, match_, direction);
    if (!found) {
        // An empty field finds nothing either, but that is not reported as a failure.
        status_->SetLabel(needle.empty() ? "" : "Not found");
        Layout();
        return false;
    }
    status_->SetLabel("");
    ShowMatch(*found);
    return true;
}

void FindBar::ShowMatch(const LineMatch& match)
{
    match_ = match;
    view_->SetSelection({match.line, match.begin}, {match.line, match.end});
    const size_t first = view_->FirstVisibleLine();
    const int rowHeight = std::max(1, view_->RowHeight());
    // Whole rows only, and at least one: a view 105 pixels high with rows of 20 counts 5. The
    // lower bound on rowHeight keeps the division from being by zero.
    const size_t shown = static_cast<size_t>(std::max(1, view_->GetClientSize().y / rowHeight));
    if (match.line < first || match.line >= first + shown) {
        view_->ScrollToLine(static_cast<long>(match.line > kLinesAboveMatch ? match.line - kLinesAboveMatch : 0));
        // Where the user now looks is where new text leaves the view.
        view_->SetScrollSnapshot(view_->ReadScrollInfo());
    }
    view_->Refresh();
}

void FindBar::OnText(wxCommandEvent&)
{
    // Older looks only before the current match first, so without the reset, lengthening "he" to
    // "hel" would pass over the very word that is selected.
    match_.reset();
    Find(SearchDirection::Older);
}

void FindBar::OnFieldKey(wxKeyEvent& event)
{
    const int key = event.GetKeyCode();
    if (key == WXK_ESCAPE && event.GetModifiers() == 0) {
        Close();
        return;
    }
    if (key == WXK_RETURN || key == WXK_NUMPAD_ENTER) {
        Find(event.ShiftDown() ? SearchDirection::Newer : SearchDirection::Older);
        return;
    }
    // Skipping lets the field handle its ordinary typing; the keys handled above return without it
    // and go no further.
    event.Skip();
}

#pragma once
// What the player finds a server with: the filter field and its toggles in
// the tool bar, right of the tools, and the View menu that offers the same
// and the server list's sort for the keyboard. Ctrl+F puts the focus in the
// field; Escape empties it; Enter or Down moves to the list with its first
// row selected. The server list's header clicks are the browser's own.
#include <wx/choice.h>
#include <wx/checkbox.h>
#include <wx/event.h>
#include <wx/listctrl.h>
#include <wx/menu.h>
#include <wx/textctrl.h>
#include <wx/toolbar.h>

#include <string>
#include <utility>
#include <vector>

#include "browser/ServerFilter.h"

class VandorClientFrm;

class ServerFinder : public wxEvtHandler {
public:
    // Adds the controls to the tool bar (before it is realised) and returns
    // with the View menu appended to the menu bar.
    ServerFinder(VandorClientFrm& frame, wxToolBar* toolBar, wxMenuBar* menuBar);
    ~ServerFinder() override;

    // The limits the ping control offers, in milliseconds.
    static constexpr int kPingLimits[] = {100, 150, 250};

    wxTextCtrl* FilterField() const { return text_; }
    wxCheckBox* HideFullBox() const { return hideFull_; }
    wxCheckBox* HideEmptyBox() const { return hideEmpty_; }
    wxCheckBox* OpenOnlyBox() const { return openOnly_; }
    wxChoice* PingChoice() const { return ping_; }
    wxCheckBox* FavouritesBox() const { return favourites_; }

    // The filter the controls stand for.
    ServerFilter CurrentFilter() const;
    // The favourites' and recent servers' submenus of the View menu, as
    // they stand now (done whenever the menu opens).
    void FillSavedMenus();

private:
    void Apply();
    void ShowInMenu();
    void OnFieldKey(wxKeyEvent& event);
    void GoToList();
    void OnMenu(wxCommandEvent& event);
    void OnServerRightClick(wxListEvent& event);
    void ToggleFavourite();

    VandorClientFrm& frame_;
    wxMenuBar* menuBar_;
    wxTextCtrl* text_;
    wxCheckBox* hideFull_;
    wxCheckBox* hideEmpty_;
    wxCheckBox* openOnly_;
    wxChoice* ping_;
    wxCheckBox* favourites_;
    wxMenu* favouritesMenu_ = nullptr;
    wxMenu* recentMenu_ = nullptr;
    // What the submenus' items stand for, by id.
    std::vector<std::pair<std::string, std::string>> savedItems_;
};

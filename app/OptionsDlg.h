#pragma once
// The one place where the user edits the settings. It works on a copy;
// only Save stores it, tells the chat server about a new nickname and
// starts the chat link when the nickname was empty before.
#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/dialog.h>
#include <wx/stopwatch.h>
#include <wx/textctrl.h>

#include "base/UserSettings.h"

class OptionsHost;

class OptionsDlg : public wxDialog {
public:
    // `parent` is the main window, disabled while the dialog is open.
    OptionsDlg(wxWindow* parent, OptionsHost* host);
    ~OptionsDlg() override;

    // Copies the main window's settings into the working copy and the controls.
    void Load();
    // The line that says why the dialog opened on a first start.
    void ShowFirstStartHint();

    // Shows the dialog centred over the main window and in front of it.
    void ShowOverParent();

    const UserSettings& WorkingCopy() const { return working_; }

    // The main window is going away and destroys this dialog with itself.
    void ForgetHost() { host_ = nullptr; }

    // Called by the colour picker with the chosen palette index.
    void ColourPicked(bool background, int index);

    // The folder that Browse starts in.
    static wxString BrowseStartFolder();
    // What the path box gets for a chosen program file: its folder followed
    // by the platform's separator.
    static wxString FolderOfChosenFile(const wxString& file);

private:
    void Save();
    void Cancel();
    void ShowPickerColour(wxButton* button, int index);

    void OnSave(wxCommandEvent&) { Save(); }
    void OnCancel(wxCommandEvent&) { Cancel(); }
    void OnClose(wxCloseEvent&) { Cancel(); }
    void OnBrowse(wxCommandEvent& event);
    void OnPickTextColour(wxCommandEvent& event);
    void OnPickBackgroundColour(wxCommandEvent& event);
    void OnColorCheck(wxCommandEvent& event);
    void OnPlacementIdle(wxIdleEvent& event);

    wxWindow* parent_;
    OptionsHost* host_;
    UserSettings working_;
    wxStopWatch placementClock_;

    wxTextCtrl* nicknameEdit_;
    wxCheckBox* logChatCheck_;
    wxCheckBox* logPrivateChatCheck_;
    wxCheckBox* rejoinCheck_;
    wxCheckBox* colorCheck_;
    wxButton* colorPicker_;
    wxCheckBox* backgroundColorCheck_;
    wxButton* backgroundColorPicker_;
    wxCheckBox* boldCheck_;
    wxCheckBox* underlineCheck_;
    wxCheckBox* autoSearchCheck_;
    wxTextCtrl* pathEdit_;
    wxTextCtrl* paramEdit_;

    wxDECLARE_EVENT_TABLE();
};

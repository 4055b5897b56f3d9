#include "OptionsDlg.h"

#include <algorithm>

#include <wx/dcmemory.h>
#include <wx/dir.h>
#include <wx/filedlg.h>
#include <wx/filename.h>
#include <wx/msgdlg.h>
#include <wx/panel.h>
#include <wx/statbox.h>
#include <wx/stattext.h>

#include "app/OptionsHost.h"
#include "base/WxTextBytes.h"
#include "chat/NicknameRules.h"
#include "chat/StatusTexts.h"
#include "chatui/ColorDlg.h"
#include "chatui/WindowPlacement.h"
#include "chatui/WindowSystem.h"

namespace {

enum {
    ID_PANEL = 1001,
    ID_NICKNAME_EDIT = 1002,
    ID_NICKNAME_STATIC = 1003,
    ID_SAVE = 1004,
    ID_CANCEL = 1005,
    ID_CHAT_GROUP = 1008,
    ID_GAME_GROUP = 1009,
    ID_AUTO_SEARCH = 1014,
    ID_PATH_EDIT = 1016,
    ID_PATH_STATIC = 1017,
    ID_BROWSE = 1018,
    ID_PARAM_EDIT = 1019,
    ID_PARAM_STATIC = 1020,
    ID_LOG_CHAT = 1021,
    ID_LOG_PRIVATE = 1022,
    ID_COLOR_CHECK = 1023,
    ID_COLOR_PICKER = 1026,
    ID_BACKGROUND_CHECK = 1027,
    ID_BACKGROUND_PICKER = 1028,
    ID_BOLD = 1029,
    ID_UNDERLINE = 1031,
    ID_REJOIN = 1032,
};

// The panel at (3, 3), 356x335, with the same margin on the far sides.
const wxSize kClientSize(362, 341);

// What the nickname field takes from the keyboard.
constexpr unsigned long kNicknameFieldLength = 32;

// The layout is in fixed pixels at 100% scaling (scaled by the window's DPI),
// drawn for small dialog fonts; where the desktop's font needs more room, a
// control grows to show its whole label.
void FitWidth(wxWindow* w)
{
    // Only ever widens: a label that needs 120 pixels in a control of 98 makes it 120, one that
    // needs 80 leaves it at 98. The height is kept.
    wxSize best = w->GetBestSize();
    wxSize now = w->GetSize();
    if (best.x > now.x)
        w->SetSize(wxSize(best.x, now.y));
}

// Keeps a colour button clear of the check box to its left.
void PlaceRightOf(wxWindow* button, wxWindow* check)
{
    int x = std::max(button->GetPosition().x, check->GetRect().GetRight() + button->FromDIP(6));
    button->Move(x, button->GetPosition().y);
}

// Keeps a text box clear of its label, keeping its right edge where it was.
void PlaceRightOfLabel(wxWindow* edit, wxWindow* label)
{
    wxRect r = edit->GetRect();
    int left = std::max(r.x, label->GetRect().GetRight() + edit->FromDIP(4));
    edit->SetSize(left, r.y, r.GetRight() - left + 1, r.height);
}

}  // namespace

// clang-format off
wxBEGIN_EVENT_TABLE(OptionsDlg, wxDialog)
    EVT_BUTTON(ID_SAVE, OptionsDlg::OnSave)
    EVT_BUTTON(ID_CANCEL, OptionsDlg::OnCancel)
    EVT_CLOSE(OptionsDlg::OnClose)
    EVT_BUTTON(ID_BROWSE, OptionsDlg::OnBrowse)
    EVT_BUTTON(ID_COLOR_PICKER, OptionsDlg::OnPickTextColour)
    EVT_BUTTON(ID_BACKGROUND_PICKER, OptionsDlg::OnPickBackgroundColour)
    EVT_CHECKBOX(ID_COLOR_CHECK, OptionsDlg::OnColorCheck)
wxEND_EVENT_TABLE()
// clang-format on

OptionsDlg::OptionsDlg(wxWindow* parent, OptionsHost* host)
    : wxDialog(parent, 1, "Options", wxDefaultPosition, wxDefaultSize, wxCAPTION | wxSYSTEM_MENU | wxCLOSE_BOX,
               "dialog"),
      parent_(parent),
      host_(host)
{
    auto* panel = new wxPanel(this, ID_PANEL, FromDIP(wxPoint(3, 3)), FromDIP(wxSize(356, 335)), wxTAB_TRAVERSAL | wxNO_BORDER, "panel");
    panel->SetFont(wxFont(8, wxFONTFAMILY_DEFAULT, wxFONTSTYLE_NORMAL, wxFONTWEIGHT_NORMAL));
    new wxStaticBox(panel, ID_CHAT_GROUP, "Chat", FromDIP(wxPoint(6, 1)), FromDIP(wxSize(344, 171)), 0, "groupBox");
    auto* nicknameStatic = new wxStaticText(panel, ID_NICKNAME_STATIC, "Nickname", FromDIP(wxPoint(16, 21)), wxDefaultSize, 0, "NicknameStatic");
    nicknameEdit_ = new wxTextCtrl(panel, ID_NICKNAME_EDIT, "", FromDIP(wxPoint(67, 18)), FromDIP(wxSize(185, 20)), wxTE_PROCESS_ENTER,
                                   wxDefaultValidator, "NicknameEdit");
    nicknameEdit_->SetMaxLength(kNicknameFieldLength);
    logChatCheck_ = new wxCheckBox(panel, ID_LOG_CHAT, "Log Chat", FromDIP(wxPoint(14, 45)), FromDIP(wxSize(62, 19)), 0,
                                   wxDefaultValidator, "LogChatCheck");
    logPrivateChatCheck_ = new wxCheckBox(panel, ID_LOG_PRIVATE, "Log Private Chat", FromDIP(wxPoint(14, 65)), FromDIP(wxSize(98, 19)),
                                          0, wxDefaultValidator, "LogPrivateChatCheck");
    rejoinCheck_ = new wxCheckBox(panel, ID_REJOIN, "Rejoin channels at start", FromDIP(wxPoint(190, 45)),
                                  FromDIP(wxSize(150, 19)), 0, wxDefaultValidator, "RejoinCheck");
    colorCheck_ = new wxCheckBox(panel, ID_COLOR_CHECK, "Set Text Color", FromDIP(wxPoint(14, 85)), FromDIP(wxSize(92, 19)), 0,
                                 wxDefaultValidator, "ColorCheck");
    colorPicker_ = new wxButton(panel, ID_COLOR_PICKER, "", FromDIP(wxPoint(140, 87)), FromDIP(wxSize(42, 17)), 0, wxDefaultValidator,
                                "ColorPicker");
    backgroundColorCheck_ = new wxCheckBox(panel, ID_BACKGROUND_CHECK, "Set Background Color", FromDIP(wxPoint(14, 105)),
                                           FromDIP(wxSize(122, 19)), 0, wxDefaultValidator, "BackgroundColorCheck");
    backgroundColorPicker_ = new wxButton(panel, ID_BACKGROUND_PICKER, "", FromDIP(wxPoint(140, 107)), FromDIP(wxSize(42, 17)), 0,
                                          wxDefaultValidator, "BackgroundColorPicker");
    boldCheck_ = new wxCheckBox(panel, ID_BOLD, "Bold Text", FromDIP(wxPoint(14, 125)), FromDIP(wxSize(67, 19)), 0, wxDefaultValidator,
                                "BoldCheck");
    underlineCheck_ = new wxCheckBox(panel, ID_UNDERLINE, "Underline Text", FromDIP(wxPoint(15, 145)), FromDIP(wxSize(93, 19)), 0,
                                     wxDefaultValidator, "UnderlineCheck");
    new wxStaticBox(panel, ID_GAME_GROUP, "Game", FromDIP(wxPoint(6, 177)), FromDIP(wxSize(344, 111)), 0, "groupBox");
    autoSearchCheck_ = new wxCheckBox(panel, ID_AUTO_SEARCH, "Find path automatically", FromDIP(wxPoint(15, 197)),
                                      FromDIP(wxSize(132, 23)), 0, wxDefaultValidator, "AutoSearchCheck");
    autoSearchCheck_->SetValue(true);
    auto* pathStatic = new wxStaticText(panel, ID_PATH_STATIC, "Path", FromDIP(wxPoint(16, 232)), wxDefaultSize, 0, "WxStaticText1");
    pathEdit_ = new wxTextCtrl(panel, ID_PATH_EDIT, "", FromDIP(wxPoint(44, 229)), FromDIP(wxSize(228, 20)), 0, wxDefaultValidator,
                               "PathEdit");
    new wxButton(panel, ID_BROWSE, "Browse...", FromDIP(wxPoint(279, 229)), FromDIP(wxSize(61, 20)), 0, wxDefaultValidator,
                 "ButtonBrowse");
    auto* paramStatic = new wxStaticText(panel, ID_PARAM_STATIC, "Optional Parameters", FromDIP(wxPoint(16, 258)), wxDefaultSize, 0,
                     "WxStaticText2");
    paramEdit_ = new wxTextCtrl(panel, ID_PARAM_EDIT, "", FromDIP(wxPoint(122, 256)), FromDIP(wxSize(218, 20)), 0, wxDefaultValidator,
                                "ParamEdit");
    auto* saveButton = new wxButton(panel, ID_SAVE, "Save", FromDIP(wxPoint(169, 301)), FromDIP(wxSize(87, 24)), 0, wxDefaultValidator, "SaveButton");
    // Return in the nickname, the one field a first start needs, saves here
    // too where the toolkit gives a text field's Return to the field.
    nicknameEdit_->Bind(wxEVT_TEXT_ENTER, [this](wxCommandEvent&) { Save(); });
    new wxButton(panel, ID_CANCEL, "Cancel", FromDIP(wxPoint(264, 301)), FromDIP(wxSize(80, 24)), 0, wxDefaultValidator,
                 "CancelButton");

    for (wxWindow* w : panel->GetChildren()) {
        if (dynamic_cast<wxCheckBox*>(w) || dynamic_cast<wxStaticText*>(w))
            FitWidth(w);
    }
    PlaceRightOfLabel(nicknameEdit_, nicknameStatic);
    PlaceRightOfLabel(pathEdit_, pathStatic);
    PlaceRightOfLabel(paramEdit_, paramStatic);
    PlaceRightOf(colorPicker_, colorCheck_);
    PlaceRightOf(backgroundColorPicker_, backgroundColorCheck_);
    colorPicker_->Move(std::max(colorPicker_->GetPosition().x, backgroundColorPicker_->GetPosition().x),
                       colorPicker_->GetPosition().y);

    SetTitle("Options");
    SetIcon(wxNullIcon);
    // The layout's positions are inside the window: the window gets the
    // room for them, whatever the window system draws around it (on
    // Wayland GTK draws the title bar and shadow inside the window).
    SetClientSize(FromDIP(kClientSize));
    if (WindowSystem::CanPlaceWindows())
        CentreOnParent();
    SetEscapeId(ID_CANCEL);
    // Return in a field saves, as in any dialog.
    saveButton->SetDefault();
    nicknameEdit_->SetFocus();
}

void OptionsDlg::ShowFirstStartHint()
{
    // Beside the buttons, where the dialog has room: why it opened by itself.
    auto* hint = new wxStaticText(nicknameEdit_->GetParent(), wxID_ANY, "Choose a nickname for the chat",
                                  FromDIP(wxPoint(12, 306)), wxDefaultSize, 0, "FirstStartHint");
    hint->SetFont(hint->GetFont().Bold());
    if (hint->GetRect().GetRight() > FromDIP(162))
        hint->Wrap(FromDIP(150));
    nicknameEdit_->SetFocus();
}

OptionsDlg::~OptionsDlg()
{
    if (host_)
        host_->OptionsDialogClosed(this);
}

void OptionsDlg::Load()
{
    working_ = host_->Settings();
    // A stored nickname may be longer than what the field takes from the
    // keyboard (a nickname prompt or the server may have set it): it is
    // shown whole, and written back as it was unless the user edits it.
    const wxString nickname = BytesToWx(working_.Nickname);
    if (nickname.length() > kNicknameFieldLength)
        nicknameEdit_->SetMaxLength(static_cast<unsigned long>(nickname.length()));
    nicknameEdit_->ChangeValue(nickname);
    pathEdit_->ChangeValue(BytesToWx(working_.GamePath));
    paramEdit_->ChangeValue(BytesToWx(working_.GameParameters));
    autoSearchCheck_->SetValue(working_.FindPathAutomatically);
    logChatCheck_->SetValue(working_.LogChat);
    logPrivateChatCheck_->SetValue(working_.LogPrivateChat);
    rejoinCheck_->SetValue(host_->RejoinChannelsAtStart());
    colorCheck_->SetValue(working_.UseTextColour);
    ShowPickerColour(colorPicker_, working_.TextColourIndex);
    backgroundColorCheck_->SetValue(working_.UseBackgroundColour);
    ShowPickerColour(backgroundColorPicker_, working_.BackgroundColourIndex);
    boldCheck_->SetValue(working_.BoldText);
    underlineCheck_->SetValue(working_.UnderlineText);
    backgroundColorCheck_->Enable(working_.UseTextColour);
}

void OptionsDlg::ShowOverParent()
{
    WindowSystem::PrepareFirstShow(*this);
    // Where the program cannot place windows the compositor centres a
    // dialog over its parent.
    if (WindowSystem::CanPlaceWindows())
        CentreOnParent();
    Show();
    // Without a window manager nothing else puts a newly shown window in front.
    Raise();
    // The frame the window manager puts around the dialog is known only once
    // it is on screen; the dialog is centred again by its outer size then.
    if (!WindowSystem::CanPlaceWindows())
        return;
    placementClock_.Start();
    Bind(wxEVT_IDLE, &OptionsDlg::OnPlacementIdle, this);
}

void OptionsDlg::OnPlacementIdle(wxIdleEvent& event)
{
    event.Skip();
    if (!WindowSystem::FrameKnown(*this) && placementClock_.Time() < 3000) {
        event.RequestMore();
        return;
    }
    Unbind(wxEVT_IDLE, &OptionsDlg::OnPlacementIdle, this);
    CentreOnParent();
}

void OptionsDlg::ShowPickerColour(wxButton* button, int index)
{
    // An index outside the palette shows no colour; the stored value stays.
    if (index < 0 || index >= 16) {
        button->SetBackgroundColour(wxNullColour);
        button->SetBitmap(wxNullBitmap);
        return;
    }
    const wxColour& colour = host_->Palette()[static_cast<size_t>(index)];
    button->SetBackgroundColour(colour);
    // Many GTK themes paint buttons over their background, so the colour is
    // also shown as a swatch.
    wxBitmap swatch(30, 9);
    {
        wxMemoryDC dc(swatch);
        dc.SetBackground(wxBrush(colour));
        dc.Clear();
    }
    button->SetBitmap(swatch);
    button->Refresh();
}

void OptionsDlg::ColourPicked(bool background, int index)
{
    // Changes only the copy and the button; the chat keeps its present colour until Save.
    if (background) {
        working_.BackgroundColourIndex = index;
        ShowPickerColour(backgroundColorPicker_, index);
    } else {
        working_.TextColourIndex = index;
        ShowPickerColour(colorPicker_, index);
    }
}

void OptionsDlg::Save()
{
    if (nicknameEdit_->GetValue().empty()) {
        wxMessageBox(StatusTexts::NicknameMustNotBeEmpty, "Error", wxOK | wxICON_EXCLAMATION, this);
        return;
    }
    const bool previousWasEmpty = working_.Nickname.empty();
    // A field the user did not edit keeps its stored bytes, also those that
    // are not UTF-8; what was typed is stored as UTF-8.
    const std::string nickname = EditedBytes(nicknameEdit_->GetValue(), working_.Nickname);
    // A typed nickname must be one the server takes: it also goes into the
    // registration lines and the game's command line.
    if (nickname != working_.Nickname)
        if (const auto problem = NicknameProblem(nickname)) {
            wxMessageBox(BytesToWx(*problem), "Error", wxOK | wxICON_EXCLAMATION, this);
            return;
        }
    working_.Nickname = nickname;
    working_.GamePath = EditedBytes(pathEdit_->GetValue(), working_.GamePath);
    working_.GameParameters = EditedBytes(paramEdit_->GetValue(), working_.GameParameters);
    working_.FindPathAutomatically = autoSearchCheck_->GetValue();
    working_.LogChat = logChatCheck_->GetValue();
    working_.LogPrivateChat = logPrivateChatCheck_->GetValue();
    working_.UseTextColour = colorCheck_->GetValue();
    working_.UseBackgroundColour = backgroundColorCheck_->GetValue();
    working_.BoldText = boldCheck_->GetValue();
    working_.UnderlineText = underlineCheck_->GetValue();

    // Settings that did not reach the disk would be gone at the next start:
    // the user hears of it and the dialog stays, to try again or cancel.
    if (const FileWriteResult written = host_->SaveUserSettings(working_); !written) {
        const std::string path = host_->Data().PathOf(kUserDataFileName);
        wxMessageBox(BytesToWx("Could not save the settings to " + path + ": " + written.reason + "."), "Error",
                     wxOK | wxICON_EXCLAMATION, this);
        return;
    }
    host_->SetRejoinChannelsAtStart(rejoinCheck_->GetValue());
    host_->NicknameSaved(working_.Nickname);
    parent_->Enable(true);
    if (previousWasEmpty && !host_->ChatConnected())
        host_->ConnectChat();
    Destroy();
}

void OptionsDlg::Cancel()
{
    parent_->Enable(true);
    Destroy();
}

wxString OptionsDlg::BrowseStartFolder()
{
    const wxString windowsFolder = "C:\\Program Files\\Vandor";
    if (wxDir::Exists(windowsFolder))
        return windowsFolder;
    return wxGetHomeDir();
}

void OptionsDlg::OnBrowse(wxCommandEvent&)
{
    wxFileDialog dlg(this, "Browse", BrowseStartFolder(), "Vandor.exe", "Vandor Executable|Vandor.exe",
                     wxFD_OPEN, wxDefaultPosition, wxDefaultSize, "filedlg");
    dlg.SetName("filedlg");  // not every port keeps the name given above
    if (dlg.ShowModal() != wxID_OK)
        return;
    // Only the folder is kept, not the name of the chosen file. The text reaches working_ when
    // Save reads the field.
    pathEdit_->SetValue(FolderOfChosenFile(dlg.GetPath()));
}

wxString OptionsDlg::FolderOfChosenFile(const wxString& file)
{
    // Both flags are needed for a complete path: on Windows "C:\Games\a.exe" gives "C:\Games\",
    // with the drive and the closing separator.
    return wxFileName(file).GetPath(wxPATH_GET_VOLUME | wxPATH_GET_SEPARATOR);
}

void OptionsDlg::OnPickTextColour(wxCommandEvent&)
{
    auto* picker = new ColorDlg(this, host_->Palette(), false, [this](int i) { ColourPicked(false, i); });
    PlaceBelow(*picker, *colorPicker_);
    picker->Show();
}

void OptionsDlg::OnPickBackgroundColour(wxCommandEvent&)
{
    auto* picker = new ColorDlg(this, host_->Palette(), true, [this](int i) { ColourPicked(true, i); });
    PlaceBelow(*picker, *backgroundColorPicker_);
    picker->Show();
}

void OptionsDlg::OnColorCheck(wxCommandEvent&)
{
    if (colorCheck_->GetValue()) {
        backgroundColorCheck_->Enable(true);
    } else {
        // Unticking the text colour also clears the background tick, so Save stores both as off;
        // ticking it again only enables the box and does not bring the old tick back.
        backgroundColorCheck_->SetValue(false);
        backgroundColorCheck_->Enable(false);
    }
}

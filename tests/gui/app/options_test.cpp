/*
 * Drives the options dialog by sending wx events to its controls, then checks the dialog's working
 * copy, the frame and the settings file on disk. A test either makes a frame with no stored
 * settings, where the dialog opens by itself, or writes settings first and opens the dialog
 * through the frame. Controls are found by window name, and modal boxes are answered by
 * expectations, so no user is needed. A successful Save or a Cancel takes effect over later turns
 * of the event loop, so tests wait until the frame has let go of the dialog before they look at
 * the results.
 */
#include <gtest/gtest.h>
#include <wx/bmpbuttn.h>
#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/filedlg.h>
#include <wx/msgdlg.h>
#include <wx/testing.h>
#include <wx/textctrl.h>

#include "FrameFixture.h"
#include "chatui/ColorDlg.h"

using namespace guitest;

namespace {

// Hands the event straight to the button's handler, so the handler has run when this returns and
// neither focus nor pointer matters. A null button ends this helper with a failure, but the
// calling test goes on.
void Click(wxWindow* button)
{
    ASSERT_NE(button, nullptr);
    wxCommandEvent ev(wxEVT_BUTTON, button->GetId());
    ev.SetEventObject(button);
    button->GetEventHandler()->ProcessEvent(ev);
}

// SetValue changes the box without sending an event, so the event is made by hand. The new value
// goes into both the box and the event, because a handler may read either one.
void Toggle(wxCheckBox* box, bool value)
{
    ASSERT_NE(box, nullptr);
    box->SetValue(value);
    wxCommandEvent ev(wxEVT_CHECKBOX, box->GetId());
    ev.SetEventObject(box);
    ev.SetInt(value);
    box->GetEventHandler()->ProcessEvent(ev);
}

class OptionsTest : public FrameTest {
protected:
    // Relies on no settings file being there when the frame is made: that is what makes the dialog
    // open without being asked for. The check does not stop the test, so callers assert on the
    // pointer before they use it.
    OptionsDlg* FirstRun()
    {
        MakeFrame();
        OptionsDlg* dlg = frame->OpenOptionsDialog();
        EXPECT_NE(dlg, nullptr);
        return dlg;
    }
    // Looks inside the dialog given, not among all windows. A function that returns a value cannot
    // use ASSERT, so a missing control is reported by name and null goes back to the caller.
    template <class T>
    T* Ctrl(OptionsDlg* dlg, const char* name)
    {
        T* w = Find<T>(name, dlg);
        EXPECT_NE(w, nullptr) << name;
        return w;
    }
    // Asks the frame, not a kept pointer, which may dangle once the dialog is destroyed. Poll it
    // with WaitFor after an accepted Save or a Cancel; after a refused Save, Pump once and expect
    // false.
    bool DialogGone() { return frame->OpenOptionsDialog() == nullptr; }
};

}  // namespace

TEST_F(OptionsTest, FirstRunOpensTheDialogOverADisabledFrameWithDefaults)
{
    OptionsDlg* dlg = FirstRun();
    ASSERT_NE(dlg, nullptr);
    EXPECT_TRUE(dlg->IsShown());
    EXPECT_FALSE(frame->IsEnabled());
    EXPECT_EQ(dlg->GetTitle(), "Options");
    EXPECT_EQ(dlg->GetName(), "dialog");
    // The defaults are palette entry 1 for the text and 0 for the background, and the picker
    // button wears the text colour, hence Palette()[1] below.
    EXPECT_EQ(dlg->WorkingCopy().TextColourIndex, 1);
    EXPECT_EQ(dlg->WorkingCopy().BackgroundColourIndex, 0);
    EXPECT_TRUE(Ctrl<wxCheckBox>(dlg, "AutoSearchCheck")->GetValue());
    // The background box stays disabled until the text colour box is ticked.
    EXPECT_FALSE(Ctrl<wxCheckBox>(dlg, "BackgroundColorCheck")->IsEnabled());
    EXPECT_EQ(Ctrl<wxButton>(dlg, "ColorPicker")->GetBackgroundColour(), frame->Palette()[1]);
    // These window ids are fixed numbers that the dialog must keep. The lookup goes through
    // wxWindow because the table mixes edits, buttons and check boxes.
    struct Id {
        const char* name;
        int id;
    } ids[] = {{"NicknameEdit", 1002}, {"SaveButton", 1004}, {"CancelButton", 1005},  {"AutoSearchCheck", 1014},
               {"PathEdit", 1016},     {"ButtonBrowse", 1018}, {"ParamEdit", 1019},   {"LogChatCheck", 1021},
               {"ColorCheck", 1023},   {"ColorPicker", 1026},  {"BoldCheck", 1029},   {"UnderlineCheck", 1031}};
    for (const auto& i : ids)
        EXPECT_EQ(Ctrl<wxWindow>(dlg, i.name)->GetId(), i.id) << i.name;
}

TEST_F(OptionsTest, SaveWithAnEmptyNicknameRefusesAndKeepsTheDialogOpen)
{
    OptionsDlg* dlg = FirstRun();
    // The message box is modal and would block the test, so the hook answers it with OK. If no box
    // comes up, the test fails.
    wxTEST_DIALOG(Click(Ctrl<wxButton>(dlg, "SaveButton")),
                  wxExpectModal<wxMessageDialog>(wxID_OK).Describe("Nickname must NOT be empty."));
    // Lets a close that was wrongly queued take effect, so the next check cannot pass just because
    // it looked too early.
    Pump();
    EXPECT_FALSE(DialogGone());
    EXPECT_FALSE(std::filesystem::exists(kUserDataFileName));
    EXPECT_FALSE(frame->IsEnabled());
}

// A nickname the chat server would refuse, or one that would break the
// lines it goes into, is refused with the reason.
TEST_F(OptionsTest, SaveRefusesANicknameTheServerWouldNotTake)
{
    // One dialog serves all three cases, which also shows that a refusal leaves it usable. The
    // cases are a space inside, a line break that would start a second line, and a digit in front.
    OptionsDlg* dlg = FirstRun();
    const struct {
        const char* nickname;
        const char* reason;
    } cases[] = {{"Ann Lee", "A nickname has no spaces."},
                 {"evil\r\nQUIT", "A nickname has only letters, digits and []\\`_^{|}-."},
                 {"1st", "A nickname does not start with a digit or \"-\"."}};
    for (const auto& c : cases) {
        Ctrl<wxTextCtrl>(dlg, "NicknameEdit")->SetValue(c.nickname);
        wxTEST_DIALOG(Click(Ctrl<wxButton>(dlg, "SaveButton")), wxExpectModal<wxMessageDialog>(wxID_OK).Describe(c.reason));
        Pump();
        EXPECT_FALSE(DialogGone()) << c.nickname;
    }
    EXPECT_FALSE(std::filesystem::exists(kUserDataFileName));
    EXPECT_FALSE(frame->IsEnabled());
}

TEST_F(OptionsTest, SaveStoresEveryFieldAndReenablesTheFrame)
{
    // The text colour box is ticked before the background box, which is disabled until then. Bold
    // and the private chat log are left alone and must come back false, so a mix-up between
    // neighbouring fields shows.
    OptionsDlg* dlg = FirstRun();
    Ctrl<wxTextCtrl>(dlg, "NicknameEdit")->SetValue("Ann_Lee");
    Ctrl<wxTextCtrl>(dlg, "PathEdit")->SetValue("/opt/vandor/");
    Ctrl<wxTextCtrl>(dlg, "ParamEdit")->SetValue("-window");
    Toggle(Ctrl<wxCheckBox>(dlg, "AutoSearchCheck"), false);
    Toggle(Ctrl<wxCheckBox>(dlg, "LogChatCheck"), true);
    Toggle(Ctrl<wxCheckBox>(dlg, "ColorCheck"), true);
    Toggle(Ctrl<wxCheckBox>(dlg, "BackgroundColorCheck"), true);
    Toggle(Ctrl<wxCheckBox>(dlg, "UnderlineCheck"), true);
    Click(Ctrl<wxButton>(dlg, "SaveButton"));
    ASSERT_TRUE(WaitFor([&] { return DialogGone(); }));
    EXPECT_TRUE(frame->IsEnabled());

    // Read back from disk, so the test covers what was written and not just what the dialog held.
    // The last check compares all of it with the settings the frame now uses.
    auto stored = ReadUserSettingsFile(kUserDataFileName);
    ASSERT_TRUE(stored);
    EXPECT_EQ(stored->Nickname, "Ann_Lee");
    EXPECT_EQ(stored->GamePath, "/opt/vandor/");
    EXPECT_EQ(stored->GameParameters, "-window");
    EXPECT_FALSE(stored->FindPathAutomatically);
    EXPECT_TRUE(stored->LogChat);
    EXPECT_FALSE(stored->LogPrivateChat);
    EXPECT_TRUE(stored->UseTextColour);
    EXPECT_TRUE(stored->UseBackgroundColour);
    EXPECT_FALSE(stored->BoldText);
    EXPECT_TRUE(stored->UnderlineText);
    EXPECT_EQ(*stored, frame->Settings());
}

TEST_F(OptionsTest, CancelAndTheCloseBoxStoreNothing)
{
    OptionsDlg* dlg = FirstRun();
    Ctrl<wxTextCtrl>(dlg, "NicknameEdit")->SetValue("bob");
    Click(Ctrl<wxButton>(dlg, "CancelButton"));
    ASSERT_TRUE(WaitFor([&] { return DialogGone(); }));
    EXPECT_TRUE(frame->IsEnabled());
    EXPECT_FALSE(std::filesystem::exists(kUserDataFileName));

    // The first dialog is gone, so the pointer has to be fetched again. Opening a second one also
    // shows that Cancel left the frame able to do so.
    frame->ShowOptionsDialog();
    dlg = frame->OpenOptionsDialog();
    ASSERT_NE(dlg, nullptr);
    EXPECT_FALSE(frame->IsEnabled());
    // Goes through the close event, as the title bar's close box does, and not through the Cancel
    // button's handler.
    dlg->Close();
    ASSERT_TRUE(WaitFor([&] { return DialogGone(); }));
    EXPECT_TRUE(frame->IsEnabled());
    EXPECT_FALSE(std::filesystem::exists(kUserDataFileName));
}

TEST_F(OptionsTest, UncheckingTextColourUnchecksAndDisablesTheBackgroundColour)
{
    UserSettings s;
    s.Nickname = "ann";
    s.UseTextColour = true;
    s.UseBackgroundColour = true;
    s.TextColourIndex = 4;
    s.BackgroundColourIndex = 9;
    // No control used here touches this value, so it is lost if Save builds fresh settings instead
    // of changing the loaded ones.
    s.reserved = 0x5A;
    WriteSettings(s);
    MakeFrame();
    frame->ShowOptionsDialog();
    OptionsDlg* dlg = frame->OpenOptionsDialog();
    ASSERT_NE(dlg, nullptr);
    auto* bg = Ctrl<wxCheckBox>(dlg, "BackgroundColorCheck");
    EXPECT_TRUE(bg->IsEnabled());
    EXPECT_TRUE(bg->GetValue());
    // Unticking the text colour clears the background tick as well as disabling the box. Ticking
    // it again enables the box but does not bring the tick back.
    Toggle(Ctrl<wxCheckBox>(dlg, "ColorCheck"), false);
    EXPECT_FALSE(bg->IsEnabled());
    EXPECT_FALSE(bg->GetValue());
    Toggle(Ctrl<wxCheckBox>(dlg, "ColorCheck"), true);
    EXPECT_TRUE(bg->IsEnabled());
    EXPECT_FALSE(bg->GetValue());
    Toggle(Ctrl<wxCheckBox>(dlg, "ColorCheck"), false);
    Click(Ctrl<wxButton>(dlg, "SaveButton"));
    ASSERT_TRUE(WaitFor([&] { return DialogGone(); }));
    auto stored = ReadUserSettingsFile(kUserDataFileName);
    ASSERT_TRUE(stored);
    EXPECT_FALSE(stored->UseTextColour);
    EXPECT_FALSE(stored->UseBackgroundColour);
    // Turning the colours off keeps the chosen indexes: 4 and 9 are still stored although both
    // flags are now false.
    EXPECT_EQ(stored->TextColourIndex, 4);
    EXPECT_EQ(stored->BackgroundColourIndex, 9);
    EXPECT_EQ(stored->reserved, 0x5A);
}

TEST_F(OptionsTest, ANicknameCannotBeLongerThan32Characters)
{
    OptionsDlg* dlg = FirstRun();
    auto* edit = Ctrl<wxTextCtrl>(dlg, "NicknameEdit");
    edit->SetFocus();
    // WriteText inserts at the cursor as typing does, so the length limit applies: of 40 single
    // letters the first 32 go in and the last 8 are dropped.
    for (int i = 0; i < 40; ++i)
        edit->WriteText("n");
    EXPECT_EQ(edit->GetValue().length(), 32u);
}

// Swatch names count from 1 and palette indexes from 0, so "c5" is index 4. Each pick differs from
// the value before it: the text goes 1, 4, 0 and the background 0, 15, 1, so a pick that did
// nothing would be noticed.
TEST_F(OptionsTest, ColourPickerWritesTheIndexOfTheClickedColour)
{
    OptionsDlg* dlg = FirstRun();
    struct Pick {
        const char* picker;
        const char* button;
        int index;
        bool background;
    } picks[] = {{"ColorPicker", "c5", 4, false},
                 {"ColorPicker", "c1", 0, false},
                 {"BackgroundColorPicker", "c16", 15, true},
                 {"BackgroundColorPicker", "c2", 1, true}};
    for (const auto& p : picks) {
        // A copy, taken before the click, because the pick changes the working copy itself.
        const UserSettings before = dlg->WorkingCopy();
        Click(Ctrl<wxButton>(dlg, p.picker));
        ColorDlg* picker = nullptr;
        ASSERT_TRUE(WaitFor([&] {
            // The picker is reached through its first swatch, whose grandparent is the dialog. The
            // cast gives null for any other kind of window, and the wait then goes on.
            picker = dynamic_cast<ColorDlg*>(wxWindow::FindWindowByName("c1") ? wxWindow::FindWindowByName("c1")->GetGrandParent() : nullptr);
            return picker != nullptr;
        }));
        EXPECT_EQ(picker->BackgroundMode(), p.background);
        EXPECT_EQ(picker->GetClientSize(), wxSize(100, 100));
        // It opens at its button, wherever the pointer is.
        const wxRect button = Ctrl<wxButton>(dlg, p.picker)->GetScreenRect();
        // GetBottom is the last pixel row inside the button, so one more is the first row below
        // it: a button at y 200 that is 25 high has its bottom at 224, and the picker opens at
        // 225.
        EXPECT_EQ(picker->GetPosition(), wxPoint(button.x, button.GetBottom() + 1)) << p.picker;
        auto* swatch = Find<wxBitmapButton>(p.button, picker);
        ASSERT_NE(swatch, nullptr);
        EXPECT_EQ(swatch->GetBackgroundColour(), frame->Palette()[p.index]);
        // The picture fits in the room the theme leaves inside the button, and
        // is its colour inside a dark frame (white must not look like an empty button).
        EXPECT_LE(swatch->GetBestSize().x, swatch->GetSize().x);
        EXPECT_LE(swatch->GetBestSize().y, swatch->GetSize().y);
        wxImage picture = swatch->GetBitmap().ConvertToImage();
        ASSERT_TRUE(picture.IsOk());
        // Half the width serves as both x and y, which is the centre of a square picture.
        const int mid = picture.GetWidth() / 2;
        EXPECT_EQ(wxColour(picture.GetRed(mid, mid), picture.GetGreen(mid, mid), picture.GetBlue(mid, mid)),
                  frame->Palette()[p.index]);
        // The left edge must be dark: its three channels must average below 100. A white edge
        // would add up to 765 and fail.
        EXPECT_LT(picture.GetRed(0, mid) + picture.GetGreen(0, mid) + picture.GetBlue(0, mid), 3 * 100);
        Click(swatch);
        // The old picker must be gone before the next round, or the search for "c1" could find it
        // again.
        EXPECT_TRUE(WaitFor([] { return wxWindow::FindWindowByName("c1") == nullptr; }));

        const UserSettings& after = dlg->WorkingCopy();
        // A pick may change one index and its own button; the other index must stay as it was.
        if (p.background) {
            EXPECT_EQ(after.BackgroundColourIndex, p.index);
            EXPECT_EQ(after.TextColourIndex, before.TextColourIndex);
            EXPECT_EQ(Ctrl<wxButton>(dlg, "BackgroundColorPicker")->GetBackgroundColour(), frame->Palette()[p.index]);
        } else {
            EXPECT_EQ(after.TextColourIndex, p.index);
            EXPECT_EQ(after.BackgroundColourIndex, before.BackgroundColourIndex);
            EXPECT_EQ(Ctrl<wxButton>(dlg, "ColorPicker")->GetBackgroundColour(), frame->Palette()[p.index]);
        }
        EXPECT_EQ(after.UseTextColour, before.UseTextColour) << "a pick leaves the check boxes alone";
    }
}

namespace {
// Checks how Browse sets up the file dialog, then cancels it.
class ExpectBrowseDialog : public wxExpectModalBase<wxFileDialog> {
protected:
    // Called in place of showing the dialog, and the value returned is what ShowModal gives the
    // caller. The checks are EXPECTs, so a mismatch still reaches the cancel.
    int OnInvoked(wxFileDialog* dlg) const override
    {
        EXPECT_EQ(dlg->GetMessage(), "Browse");
        EXPECT_EQ(dlg->GetWildcard(), "Vandor Executable|Vandor.exe");
        EXPECT_EQ(dlg->GetFilename(), "Vandor.exe");
        EXPECT_EQ(dlg->GetName(), "filedlg");
        EXPECT_EQ(dlg->GetDirectory(), OptionsDlg::BrowseStartFolder());
        return wxID_CANCEL;
    }
};
}  // namespace

TEST_F(OptionsTest, BrowseAsksForVandorExeAndStoresItsFolderWithASlash)
{
    OptionsDlg* dlg = FirstRun();
    // A path is put in first, so a cancelled Browse that cleared or replaced it would show.
    Ctrl<wxTextCtrl>(dlg, "PathEdit")->SetValue("/kept/");
    wxTEST_DIALOG(Click(Ctrl<wxButton>(dlg, "ButtonBrowse")), ExpectBrowseDialog());
    EXPECT_EQ(Ctrl<wxTextCtrl>(dlg, "PathEdit")->GetValue(), "/kept/") << "cancelling changes nothing";
    // The home folder is the fallback, so it can be checked just on machines without the usual
    // game folder.
    if (!wxDirExists("C:\\Program Files\\Vandor")) {
        EXPECT_EQ(OptionsDlg::BrowseStartFolder(), wxGetHomeDir());
    }
#ifdef _WIN32
    // The dialog above was cancelled, so the path rule is tested directly: the file name goes and
    // the last separator stays, even when the file lies in the root of a drive.
    EXPECT_EQ(OptionsDlg::FolderOfChosenFile("C:\\Games\\Vandor\\Vandor.exe"), "C:\\Games\\Vandor\\");
    EXPECT_EQ(OptionsDlg::FolderOfChosenFile("D:\\Vandor.exe"), "D:\\");
#else
    EXPECT_EQ(OptionsDlg::FolderOfChosenFile("/home/ann/Games/Vandor/Vandor.exe"), "/home/ann/Games/Vandor/");
    EXPECT_EQ(OptionsDlg::FolderOfChosenFile("/Vandor.exe"), "/");
#endif
}

namespace {
// Records the message of the box it answers.
class ExpectMessage : public wxExpectModalBase<wxMessageDialog> {
public:
    // OnInvoked is const, so the text leaves through a pointer. The string must outlive the dialog
    // call.
    explicit ExpectMessage(wxString* message) : message_(message) {}

protected:
    int OnInvoked(wxMessageDialog* dlg) const override
    {
        *message_ = dlg->GetMessage();
        return wxID_OK;
    }

private:
    wxString* message_;
};
}  // namespace

// A Save that does not reach the disk is said, with the file and the
// system's reason, and the dialog stays for another try.
TEST_F(OptionsTest, ASaveThatCannotBeWrittenIsSaidAndKeepsTheDialogOpen)
{
    OptionsDlg* dlg = FirstRun();
    // A folder where the temporary file goes: even root cannot create it.
    std::filesystem::create_directory(WholeFileTempPath(kUserDataFileName));
    // A valid nickname, so Save gets past the nickname check and as far as writing the file.
    Ctrl<wxTextCtrl>(dlg, "NicknameEdit")->SetValue("kept");
    wxString message;
    wxTEST_DIALOG(Click(Ctrl<wxButton>(dlg, "SaveButton")), ExpectMessage(&message));
    Pump();
    const wxString said = wxString("Could not save the settings to ") + kUserDataFileName + ": ";
    EXPECT_TRUE(message.StartsWith(said)) << message;
    // More than one character must follow the colon and space, so an empty reason fails.
    EXPECT_GT(message.length(), said.length() + 1) << "the system's reason follows";
#ifndef _WIN32
    // POSIX reports EISDIR when a folder is opened for writing, which is the error the folder made
    // above provokes.
    EXPECT_TRUE(message.Contains(std::system_category().message(EISDIR))) << message;
#endif
    EXPECT_FALSE(DialogGone());
    EXPECT_FALSE(frame->IsEnabled());
    EXPECT_FALSE(std::filesystem::exists(kUserDataFileName));
    // A failed Save must not reach the running program either: the frame keeps its old, empty
    // nickname.
    EXPECT_EQ(frame->Settings().Nickname, "");

    // With the folder out of the way, the same dialog saves the text it still holds, without
    // retyping.
    std::filesystem::remove(WholeFileTempPath(kUserDataFileName));
    Click(Ctrl<wxButton>(dlg, "SaveButton"));
    ASSERT_TRUE(WaitFor([&] { return DialogGone(); }));
    EXPECT_EQ(ReadUserSettingsFile(kUserDataFileName)->Nickname, "kept");
}

// A nickname longer than the field takes from the keyboard (stored by a
// nickname prompt or the server) shows whole and is written back as it was.
TEST_F(OptionsTest, AStoredNicknameLongerThanTheFieldShowsAndIsKept)
{
    UserSettings s;
    // The length is 41 bytes. A lone E9 at the end is not valid UTF-8 but is one character in
    // Windows-1252, so the field shows 41 characters, past the limit of 32 on typing.
    s.Nickname = std::string(40, 'n') + "\xE9";  // not UTF-8: shown as Windows-1252
    WriteSettings(s);
    MakeFrame();
    frame->ShowOptionsDialog();
    OptionsDlg* dlg = frame->OpenOptionsDialog();
    ASSERT_NE(dlg, nullptr);
    EXPECT_EQ(Ctrl<wxTextCtrl>(dlg, "NicknameEdit")->GetValue().length(), 41u);
    // Changes something else, so the stored bold flag proves that the file was really written
    // again.
    Toggle(Ctrl<wxCheckBox>(dlg, "BoldCheck"), true);
    Click(Ctrl<wxButton>(dlg, "SaveButton"));
    ASSERT_TRUE(WaitFor([&] { return DialogGone(); }));
    auto stored = ReadUserSettingsFile(kUserDataFileName);
    ASSERT_TRUE(stored);
    // Compared byte for byte: had the last character been saved as UTF-8 it would be C3 A9, making
    // 42 bytes.
    EXPECT_EQ(stored->Nickname, s.Nickname);
    EXPECT_TRUE(stored->BoldText);
}

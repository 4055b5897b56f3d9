#pragma once
// What the Options dialog needs of the program around it: the settings it
// edits, the palette its colour buttons show, and what saving asks of the
// chat. The main window implements it.
#include <array>
#include <string>

#include "base/DataFolder.h"
#include "base/WholeFile.h"

class wxColour;
class OptionsDlg;
struct UserSettings;

class OptionsHost {
public:
    virtual ~OptionsHost() = default;

    virtual UserSettings& Settings() = 0;
    // Writes these settings to the user data file and, when that worked,
    // makes them the program's; the failure is left to the caller to say.
    virtual FileWriteResult SaveUserSettings(const UserSettings& settings) = 0;
    // Where the settings files are kept.
    virtual const DataFolder& Data() const = 0;
    virtual const std::array<wxColour, 16>& Palette() const = 0;

    // The saved nickname, for the chat link to take on.
    virtual void NicknameSaved(const std::string& nickname) = 0;
    virtual bool ChatConnected() const = 0;
    virtual void ConnectChat() = 0;
    // The "Rejoin channels at start" choice, kept with the open channels.
    virtual bool RejoinChannelsAtStart() const = 0;
    virtual void SetRejoinChannelsAtStart(bool on) = 0;

    // The dialog is going away (it destroys itself after this call).
    virtual void OptionsDialogClosed(OptionsDlg* dlg) = 0;
};

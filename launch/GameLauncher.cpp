/*
 * Carries out what PlanGameLaunch decides: do nothing, show a message, or start the game and show
 * a message if the start returns 0. Planning and starting share one scope, which silences the
 * toolkit's log and puts the working directory back on every return.
 */
#include "GameLauncher.h"

#include <wx/filefn.h>
#include <wx/log.h>
#include <wx/msgdlg.h>
#include <wx/string.h>

#include "base/UserSettings.h"
#include "base/WxTextBytes.h"

namespace {

// The game must not leave the browser in another folder: the settings
// files are opened by bare name.
class WorkingDirectoryKeeper {
public:
    WorkingDirectoryKeeper() : saved_(wxGetCwd()) {}
    ~WorkingDirectoryKeeper()
    {
        if (!saved_.empty() && wxGetCwd() != saved_)
            wxSetWorkingDirectory(saved_);
    }

private:
    wxString saved_;
};

}  // namespace

void ShowLaunchError(const std::string& text)
{
    wxMessageBox(BytesToWx(text), "Error", wxOK | wxICON_EXCLAMATION, nullptr);
}

void JoinGame(const std::string& address, const std::string& port, const UserSettings& settings,
              GameHostSystem& host)
{
    wxLogNull noToolkitMessages;
    // Declared after the log suppressor and so destroyed before it: a failure to change the folder
    // back is silenced too.
    WorkingDirectoryKeeper keepCwd;
    GameLaunchPlan plan = PlanGameLaunch(address, port, settings, host);
    switch (plan.action) {
    case GameLaunchPlan::Action::Nothing:
        return;
    case GameLaunchPlan::Action::Message:
        ShowLaunchError(plan.message);
        return;
    case GameLaunchPlan::Action::Start:
        if (StartPlannedGame(plan) == 0)
            ShowLaunchError(kGameNotFoundMessage);
        return;
    }
}

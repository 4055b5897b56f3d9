#include "GameLauncher.h"

#include <wx/filefn.h>
#include <wx/log.h>
#include <wx/msgdlg.h>
#include <wx/string.h>
#include <wx/utils.h>

#include <vector>

#include "app/UserSettings.h"
#include "app/WxTextBytes.h"
#include "browser/WineGameHost.h"

namespace {

// The game must not leave the browser in another folder: the settings
// files are opened by bare name.
class WorkingDirectoryKeeper {
public:
    WorkingDirectoryKeeper() : saved_(wxGetCwd()) {}
    ~WorkingDirectoryKeeper()
    {
        // An empty saved folder means the current one could not be read, so there is nothing to go
        // back to.
        if (!saved_.empty() && wxGetCwd() != saved_)
            wxSetWorkingDirectory(saved_);
    }

private:
    wxString saved_;
};

wxString FileNameText(const std::string& bytes) { return wxString(bytes.c_str(), *wxConvFileName); }

}  // namespace

void ShowLaunchError(const std::string& text)
{
    wxMessageBox(BytesToWx(text), "Error", wxOK | wxICON_EXCLAMATION, nullptr);
}

long StartGameProcess(const GameProcess& process)
{
    if (process.argv.empty())
        return 0;
    wxExecuteEnv env;
    env.cwd = FileNameText(process.folder);
    if (env.cwd.empty() && !process.folder.empty())
        return 0;  // a folder the file name conversion cannot carry
    if (!process.environment.empty()) {
        // A non-empty map replaces the child's whole environment.
        wxGetEnvMap(&env.env);
        for (const auto& [name, value] : process.environment)
            env.env[wxString(name.c_str(), wxConvLibc)] = wxString(value.c_str(), wxConvLibc);
    }
    // The byte form passes every argument to the process exactly as given.
    std::vector<const char*> argv;
    argv.reserve(process.argv.size() + 1);
    for (const auto& a : process.argv)
        argv.push_back(a.c_str());
    argv.push_back(nullptr);
    return wxExecute(argv.data(), wxEXEC_ASYNC, nullptr, &env);
}

void JoinGame(const std::string& address, const std::string& port, const UserSettings& settings,
              GameHostSystem& host)
{
    wxLogNull noToolkitMessages;
    WorkingDirectoryKeeper keepCwd;
    GameLaunchPlan plan = PlanGameLaunch(address, port, settings, host);
    switch (plan.action) {
    case GameLaunchPlan::Action::Nothing:
        return;
    case GameLaunchPlan::Action::Message:
        ShowLaunchError(plan.message);
        return;
    case GameLaunchPlan::Action::Start:
        if (StartGameProcess(plan.process) == 0)
            ShowLaunchError(kGameNotFoundMessage);
        return;
    }
}

void JoinGame(const std::string& address, const std::string& port, const UserSettings& settings)
{
    WineGameHost host;
    JoinGame(address, port, settings, host);
}

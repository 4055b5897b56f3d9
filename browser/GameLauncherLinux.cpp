#include "browser/GameLauncher.h"

#include <wx/string.h>
#include <wx/utils.h>

#include <vector>

#include "browser/WineGameHost.h"

namespace {

wxString FileNameText(const std::string& bytes) { return wxString(bytes.c_str(), *wxConvFileName); }

}  // namespace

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

long StartPlannedGame(const GameLaunchPlan& plan)
{
    return StartGameProcess(plan.process);
}

void JoinGame(const std::string& address, const std::string& port, const UserSettings& settings)
{
    WineGameHost host;
    JoinGame(address, port, settings, host);
}

#include "launch/GameLauncher.h"

#include <wx/filefn.h>
#include <wx/string.h>
#include <wx/utils.h>

#include "base/TextBytes.h"
#include "launch/WindowsGameHost.h"
#include "launch/WindowsRegistry.h"

namespace {

// Folder names and the command line are the program's bytes: shown, and so
// handed to the system, as UTF-8 when valid and as Windows-1252 otherwise.
wxString SystemText(const std::string& bytes)
{
    return wxString::FromUTF8(DisplayUtf8(bytes));
}

}  // namespace

long StartPlannedGame(const GameLaunchPlan& plan)
{
    // The game is started as it always has been: its folder made the
    // working directory (the caller restores the old one), then the command
    // line text, whose program name "Vandor.exe" is relative. A failed
    // change of folder is not reported; the start then fails on its own.
    wxSetWorkingDirectory(SystemText(plan.process.folder));
    return wxExecute(SystemText(GameCommandLineToStart(plan)), wxEXEC_ASYNC);
}

void JoinGame(const std::string& address, const std::string& port, const UserSettings& settings)
{
    WindowsGameHost host(ReadCurrentUserRegistryText);
    JoinGame(address, port, settings, host);
}

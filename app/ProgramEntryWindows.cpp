// The program's WinMain: --help and --version are answered here, before any
// window exists. The program is a GUI program without a console of its own,
// so the texts go to the console it was started from, when there is one and
// its output is not already redirected.
#include <windows.h>
#include <wx/app.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "app/ProgramStart.h"

namespace {

void UseCallerConsole()
{
    HANDLE out = GetStdHandle(STD_OUTPUT_HANDLE);
    if (out != nullptr && out != INVALID_HANDLE_VALUE)
        return;  // redirected to a file or a pipe: write there
    if (AttachConsole(ATTACH_PARENT_PROCESS)) {
        std::freopen("CONOUT$", "w", stdout);
        std::freopen("CONOUT$", "w", stderr);
    }
}

}  // namespace

extern "C" int WINAPI WinMain(HINSTANCE instance, HINSTANCE previous, LPSTR, int show)
{
    wxDISABLE_DEBUG_SUPPORT();
    // The C runtime's narrow copy of the command line (none in a wide start).
    char** const argv = __argv;
    const int argc = argv ? __argc : 0;
    const std::string program = ProgramName(argc > 0 ? argv[0] : nullptr);
    const StartDecision d = DecideStart(std::vector<std::string>(argv + (argc > 0 ? 1 : 0), argv + argc));
    if (d.action == StartAction::PrintHelp || d.action == StartAction::PrintVersion) {
        UseCallerConsole();
        const std::string text =
            d.action == StartAction::PrintHelp ? HelpText(HelpSystem::Windows, program) : VersionText();
        std::fputs(text.c_str(), stdout);
        return std::fflush(stdout) == 0 ? 0 : 1;
    }
    if (d.action == StartAction::RefuseArgument) {
        UseCallerConsole();
        std::fputs(RefusalText(program, d.argument).c_str(), stderr);
        return 2;
    }
    // wx reads the command line itself (as UTF-16), as its own WinMain does.
    return wxEntry(instance, previous, nullptr, show);
}

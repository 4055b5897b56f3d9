// The program's main(): --help and --version are answered here, before GTK
// opens a display, so that both work on a console without one. Everything
// else goes to the toolkit, which takes its own options (--display, ...)
// before VandorClientFrmApp::OnInit sees the rest.
#include <wx/app.h>

#include <cstdio>
#include <string>
#include <vector>

#include "app/ProgramStart.h"

int main(int argc, char** argv)
{
    wxDISABLE_DEBUG_SUPPORT();
    const std::string program = ProgramName(argc > 0 ? argv[0] : nullptr);
    const StartDecision d = DecideStart(std::vector<std::string>(argv + (argc > 0 ? 1 : 0), argv + argc));
    if (d.action == StartAction::PrintHelp || d.action == StartAction::PrintVersion) {
        const std::string text =
            d.action == StartAction::PrintHelp ? HelpText(HelpSystem::Linux, program) : VersionText();
        std::fputs(text.c_str(), stdout);
        return std::fflush(stdout) == 0 && !std::ferror(stdout) ? 0 : 1;
    }
    return wxEntry(argc, argv);
}

/*
 * Sorts the command line into one of four outcomes and builds the texts printed for three of them.
 * DecideStart looks only at the arguments and returns a StartDecision; it prints nothing and ends
 * nothing, so acting on the result is left to its caller. The text functions return finished
 * strings in the same way, which lets the caller choose the output stream. No state is kept
 * between calls, so they can run before any toolkit is initialised.
 */
#include "ProgramStart.h"

#include "app/BuildVersion.h"

namespace {

// The match is exact and case-sensitive: "-hV" or "--help=x" is neither help nor version, and so
// counts as unknown.
bool IsHelp(const std::string& a) { return a == "--help" || a == "-h"; }
bool IsVersion(const std::string& a) { return a == "--version" || a == "-V"; }

}  // namespace

StartDecision DecideStart(const std::vector<std::string>& arguments)
{
    StartDecision d;
    // A full pass for help comes before the pass for version, so order on the command line does
    // not matter: "--version -h" gives PrintHelp.
    for (const std::string& a : arguments) {
        if (IsHelp(a))
            return {StartAction::PrintHelp, {}};
    }
    for (const std::string& a : arguments) {
        if (IsVersion(a))
            return {StartAction::PrintVersion, {}};
    }
    // Help and version have returned by now, so whatever is left is unknown and the first argument
    // is the one to name. With no arguments, d keeps its default, RunWindow.
    if (!arguments.empty())
        d = {StartAction::RefuseArgument, arguments.front()};
    return d;
}

std::string ProgramSummary()
{
    return "Lists the running Vandor game servers with their ping, players and rules, starts the game "
           "joined to one, and is a chat client for the game's community.";
}

std::string HelpText(HelpSystem system, const std::string& program)
{
    std::string t;
    t += "Usage: " + program + " [--help | --version]\n";
    t += "\n";
    t += "Quenlo Server Browser " + std::string(BuildVersion::FullVersion()) + "\n";
    // The same wording as ProgramSummary, broken by hand for a console; a change to one needs the
    // same change in the other.
    t += "Lists the running Vandor game servers with their ping, players and rules,\n";
    t += "starts the game joined to one, and is a chat client for the game's\n";
    t += "community. Without arguments it opens its window.\n";
    t += "\n";
    t += "Options:\n";
    t += "  -h, --help     print this text and end\n";
    t += "  -V, --version  print the version and end\n";
    t += "\n";
    t += "Environment:\n";
    t += "  QUENLO_SERVER_HOST  host name of the global server and the chat server\n";
    t += "                      (instead of the built-in one)\n";
    if (system == HelpSystem::Linux) {
        t += "  WINEPREFIX          Wine prefix whose registry names the game's folder\n";
        t += "                      (default ~/.wine)\n";
        t += "  XDG_DATA_HOME       base of the per-user data folder (see below)\n";
        t += "  XDG_RUNTIME_DIR     folder of the lock that keeps to one running copy\n";
        t += "                      (else a dot-file in the home folder)\n";
    }
    t += "\n";
    t += "Files, in the folder the program is started in:\n";
    t += "  quenlo_client_userdata  nickname, chat and game settings\n";
    t += "  quenlo_client_vars      window position, size and column widths\n";
    t += "  chatlogs/               chat logs, one file per channel or person\n";
    if (system == HelpSystem::Linux) {
        t += "When that folder cannot be written, they go to the per-user data folder,\n";
        t += "${XDG_DATA_HOME:-~/.local/share}/quenlo, where the desktop menu's entry\n";
        t += "(quenlo-launcher) starts the program.\n";
    } else {
        t += "When that folder cannot be written, they go to the per-user data folder,\n";
        t += "%APPDATA%\\Quenlo, where the Start menu's shortcut starts the program.\n";
    }
    return t;
}

std::string VersionText()
{
    std::string t = "Quenlo Server Browser ";
    t += BuildVersion::FullVersion();
    t += "\n";
    t += BuildVersion::Copyright();
    t += "\nReleased under the MIT licence.\n";
    return t;
}

std::string RefusalText(const std::string& program, const std::string& argument)
{
    return program + ": unknown argument '" + argument + "'\nTry '" + program + " --help'.\n";
}

std::string ProgramName(const char* argv0)
{
    // Both separators count on every system: "bin/quenlo" gives "quenlo" and "C:\games\quenlo.exe"
    // gives "quenlo.exe". A null argv0, or a path that ends in a separator, leaves nothing and
    // takes the fallback name.
    std::string name = argv0 ? argv0 : "";
    size_t slash = name.find_last_of("/\\");
    if (slash != std::string::npos)
        name.erase(0, slash + 1);
    return name.empty() ? "quenlo" : name;
}

#pragma once
// What the command line asks for before any window exists. Without
// arguments the program starts its window; --help and --version print a text
// and end, so that both work without a display; anything else is refused
// with a hint, instead of being ignored.
#include <string>
#include <vector>

enum class StartAction {
    RunWindow,
    PrintHelp,
    PrintVersion,
    RefuseArgument,
};

struct StartDecision {
    StartAction action = StartAction::RunWindow;
    // The first argument the program does not know (RefuseArgument only).
    std::string argument;
};

// arguments: the command line without the program's name. --help (-h) wins
// over --version (-V), and both over an unknown argument, so that
// "quenlo --bogus --help" still explains itself.
StartDecision DecideStart(const std::vector<std::string>& arguments);

// Which system the texts describe: the files live in different places.
enum class HelpSystem { Linux, Windows };

// One sentence on what the program is, for the help text and the About box.
std::string ProgramSummary();

// The texts end with a line break; program is the name the user typed.
std::string HelpText(HelpSystem system, const std::string& program);
std::string VersionText();
std::string RefusalText(const std::string& program, const std::string& argument);

// The name to show for argv[0]: its last path component, "quenlo" when empty.
std::string ProgramName(const char* argv0);

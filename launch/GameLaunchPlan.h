#pragma once
// What joining a server does, decided without the toolkit: nothing, a
// message for the user, or a process to start. The parts that differ
// between systems (where the installer recorded the game, how a program file
// is started) come from a GameHostSystem.
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "launch/GameCommandLine.h"

struct UserSettings;

inline constexpr const char* kNoNameMessage = "No name specified.";
inline constexpr const char* kGameNotFoundMessage = "Vandor.exe not found.";
// The game's installer left no record of its folder: the user can still
// name the folder himself.
inline constexpr const char* kGameNotSetUpMessage = "Vandor was not found: set its folder in File > Options";

// One process to start: argv[0] is the program (a path, or a name the
// system layer has resolved), started in `folder`, with `environment` added
// to the inherited environment.
struct GameProcess {
    std::string folder;
    std::vector<std::string> argv;
    std::vector<std::pair<std::string, std::string>> environment;
};

class GameHostSystem {
public:
    virtual ~GameHostSystem() = default;

    // The install folder the game's installer recorded. Nothing when there
    // is no record; an empty text when there is one that names no usable
    // folder.
    virtual std::optional<std::string> RecordedInstallFolder() = 0;

    // How to start kGameProgramName in `folder` with these arguments;
    // nothing when the folder has no startable program.
    virtual std::optional<GameProcess> HowToStart(const std::string& folder,
                                                  const std::vector<std::string>& args) = 0;
};

struct GameLaunchPlan {
    enum class Action { Nothing, Message, Start };
    Action action = Action::Nothing;
    std::string message;  // for Message
    GameProcess process;  // for Start
    std::string commandLine;  // the command line text the process stands for (Start)
};

// The decision of a join with the server's address and port:
// - automatic path: no recorded folder: "Vandor was not found: set its
//   folder in File > Options" (a join that does nothing would leave the
//   user guessing); empty nickname:
//   "No name specified."; otherwise the recorded folder;
// - configured path: `GamePath` (an empty one names no folder; an empty
//   nickname is not refused);
// - a folder without a startable program: "Vandor.exe not found.".
GameLaunchPlan PlanGameLaunch(const std::string& address, const std::string& port, const UserSettings& settings,
                              GameHostSystem& host);

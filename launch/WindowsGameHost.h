#pragma once
// Starting the game on Windows, the way its installer set it up: the
// install folder is the registry's record (GameInstallRecord.h), and the
// game is started by its relative name with the command line text, from its
// folder made the working directory. The registry is reached through a
// reader, so that the decisions here are testable without one.
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "launch/GameInstallRecord.h"
#include "launch/GameLaunchPlan.h"

// Reads a text value of a key under HKEY_CURRENT_USER: nothing when the key
// does not exist; otherwise the value as UTF-8, empty when the key has no
// such text value, with the environment references of an expandable value
// expanded.
using RegistryTextReader = std::function<std::optional<std::string>(const std::string& key, const std::string& value)>;

class WindowsGameHost : public GameHostSystem {
public:
    explicit WindowsGameHost(RegistryTextReader registry);

    std::optional<std::string> RecordedInstallFolder() override;

    // The program is kGameProgramName relative to `folder`: nothing when the
    // folder holds no file of that name, so that no other program of that
    // name on the system's search path is started in its place.
    std::optional<GameProcess> HowToStart(const std::string& folder, const std::vector<std::string>& args) override;

private:
    RegistryTextReader registry_;
};

// The command line text to start a planned game with: the plan's own text
// whenever the game's C runtime reads it as exactly the plan's arguments
// (always, for the addresses, ports and names servers really send). When a
// text from outside would change the arguments (an address or port with a
// space or a double quote in it), the arguments are quoted one by one
// instead, so that each stays one argument.
std::string GameCommandLineToStart(const GameLaunchPlan& plan);

// One argument quoted for a Windows command line (unchanged when it needs
// no quotes).
std::string QuoteCommandLineArgument(const std::string& arg);

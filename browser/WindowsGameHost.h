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

#include "browser/GameInstallRecord.h"
#include "browser/GameLaunchPlan.h"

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


#pragma once
// Starting the game on a POSIX system. The installer's record is read from
// the Wine prefix's registry (the prefix is $WINEPREFIX, else ~/.wine); a
// program file that is a Windows program (it begins with "MZ") is started
// as "wine Vandor.exe ..." with WINEPREFIX set to that prefix, any other
// executable file directly.
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "launch/GameInstallRecord.h"
#include "launch/GameLaunchPlan.h"
#include "launch/WineRegistry.h"

enum class GameProgramKind {
    Missing,  // no regular file, or one that can be neither run nor handed to Wine
    Windows,  // begins with "MZ"
    Native,   // any other executable file
};

GameProgramKind ProbeGameProgram(const std::filesystem::path& file);

// The first executable regular file called `name` in the folders of a PATH
// value. Empty entries (which would mean the current folder) are skipped.
std::optional<std::string> FindProgramOnPath(const std::string& name, const std::string& pathValue);

class WineGameHost : public GameHostSystem {
public:
    explicit WineGameHost(EnvironmentLookup environment = ProcessEnvironment);

    std::optional<std::string> RecordedInstallFolder() override;
    std::optional<GameProcess> HowToStart(const std::string& folder, const std::vector<std::string>& args) override;

    const std::string& Prefix() const { return prefix_; }

private:
    EnvironmentLookup environment_;
    std::string prefix_;
};

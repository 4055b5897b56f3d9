#pragma once
// User settings that differ only in what the game launch reads.
#include <string>
#include <utility>

#include "base/UserSettings.h"

inline UserSettings LaunchSettings(bool automatic, std::string nick, std::string path = "", std::string params = "")
{
    UserSettings s;
    s.FindPathAutomatically = automatic;
    s.Nickname = std::move(nick);
    s.GamePath = std::move(path);
    s.GameParameters = std::move(params);
    return s;
}

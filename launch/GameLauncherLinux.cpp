/*
 * Supplies the system-specific half of JoinGame: a host that looks in Wine, and a start as a
 * detached process.
 */
#include "launch/GameLauncher.h"

#include "launch/GameProcessStart.h"
#include "launch/WineGameHost.h"

long StartPlannedGame(const GameLaunchPlan& plan)
{
    return StartDetachedProcess(plan.process);
}

void JoinGame(const std::string& address, const std::string& port, const UserSettings& settings)
{
    WineGameHost host;
    JoinGame(address, port, settings, host);
}

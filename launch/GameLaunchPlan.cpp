/*
 * Turns a join into a plan and starts nothing itself. It settles the folder from the host's record
 * or the settings, has the host resolve the program there, and returns a message at the first step
 * that fails.
 */
#include "GameLaunchPlan.h"

#include "base/UserSettings.h"

namespace {

GameLaunchPlan Message(const char* text)
{
    GameLaunchPlan plan;
    plan.action = GameLaunchPlan::Action::Message;
    plan.message = text;
    return plan;
}

}  // namespace

GameLaunchPlan PlanGameLaunch(const std::string& address, const std::string& port, const UserSettings& settings,
                              GameHostSystem& host)
{
    const GamePathMode mode = settings.FindPathAutomatically ? GamePathMode::Automatic : GamePathMode::Configured;
    std::string folder;
    if (mode == GamePathMode::Automatic) {
        auto recorded = host.RecordedInstallFolder();
        // A missing record is reported before an empty nickname; a record with empty text passes
        // here and is caught by the folder test below.
        if (!recorded)
            return Message(kGameNotSetUpMessage);
        if (settings.Nickname.empty())
            return Message(kNoNameMessage);
        folder = *recorded;
    } else {
        folder = settings.GamePath;
    }
    // No folder is no place to look: the game is never picked up from
    // wherever the browser happens to run.
    if (folder.empty())
        return Message(kGameNotFoundMessage);

    auto args = BuildGameArguments(mode, address, port, settings.Nickname, settings.GameParameters);
    auto process = host.HowToStart(folder, args);
    if (!process)
        return Message(kGameNotFoundMessage);

    GameLaunchPlan plan;
    plan.action = GameLaunchPlan::Action::Start;
    plan.process = std::move(*process);
    // Built from the same mode and values as args, so the text and the process describe the same
    // start.
    plan.commandLine = BuildGameCommandLine(mode, address, port, settings.Nickname, settings.GameParameters);
    return plan;
}

/*
 * Checks how a launch request becomes either a process to start or a message for the user. A fake
 * host stands in for the system: each test sets what it answers, calls PlanGameLaunch, then
 * compares the plan and what the host was asked. The order of the decisions shows in those
 * questions, since a plan that fails early must not reach the program lookup.
 */
#include <gtest/gtest.h>

#include "base/UserSettings.h"
#include "launch/GameLaunchPlan.h"
#include "unit/launch/LaunchSettings.h"

namespace {

using Words = std::vector<std::string>;

// Records what the plan asked of the system.
class FakeHost : public GameHostSystem {
public:
    // No value means that no install is recorded, while an empty string means a record without a
    // usable folder. The plan answers the two with different messages.
    std::optional<std::string> recorded;
    bool startable = true;
    int recordQueries = 0;
    std::vector<std::pair<std::string, Words>> startQueries;

    std::optional<std::string> RecordedInstallFolder() override
    {
        ++recordQueries;
        return recorded;
    }
    std::optional<GameProcess> HowToStart(const std::string& folder, const Words& args) override
    {
        // Noted before the startable check, so a refused start still shows which folder was asked
        // for.
        startQueries.emplace_back(folder, args);
        if (!startable)
            return std::nullopt;
        GameProcess p;
        p.folder = folder;
        // A fixed program name goes first, so what follows it in argv is exactly what the plan
        // passed on.
        p.argv = {"/prog"};
        p.argv.insert(p.argv.end(), args.begin(), args.end());
        return p;
    }
};

struct PlanCase {
    const char* what;
    UserSettings settings;
    std::optional<std::string> recorded;
    bool startable;
    GameLaunchPlan::Action action;
    const char* message;
    const char* folderAsked;  // nullptr: the host is not asked to start anything
};

TEST(LaunchPlan, Decisions)
{
    // In automatic mode an absent record wins over an empty name, and the name is checked before
    // the program. Rows that set both "/cfg" and "/games" show which folder the mode picks. An
    // empty folder ends the plan without a question to the host.
    const PlanCase cases[] = {
        {"automatic, no record: where to set the folder, no question about the program", LaunchSettings(true, "Bob"),
         std::nullopt, true, GameLaunchPlan::Action::Message, "Vandor was not found: set its folder in File > Options",
         nullptr},
        {"automatic, no record, empty name: the same", LaunchSettings(true, ""), std::nullopt, true,
         GameLaunchPlan::Action::Message, "Vandor was not found: set its folder in File > Options", nullptr},
        {"automatic, empty name", LaunchSettings(true, "", "/cfg"), "/games", true, GameLaunchPlan::Action::Message,
         "No name specified.", nullptr},
        {"automatic starts in the recorded folder", LaunchSettings(true, "Bob", "/cfg"), "/games", true,
         GameLaunchPlan::Action::Start, "", "/games"},
        {"automatic, record names no folder", LaunchSettings(true, "Bob"), "", true, GameLaunchPlan::Action::Message,
         "Vandor.exe not found.", nullptr},
        {"automatic, no program", LaunchSettings(true, "Bob"), "/games", false, GameLaunchPlan::Action::Message,
         "Vandor.exe not found.", "/games"},
        {"configured uses the game path", LaunchSettings(false, "Bob", "/cfg"), "/games", true,
         GameLaunchPlan::Action::Start, "", "/cfg"},
        {"configured accepts an empty name", LaunchSettings(false, "", "/cfg"), std::nullopt, true,
         GameLaunchPlan::Action::Start, "", "/cfg"},
        {"configured, empty path", LaunchSettings(false, "Bob", ""), "/games", true, GameLaunchPlan::Action::Message,
         "Vandor.exe not found.", nullptr},
        {"configured, no program", LaunchSettings(false, "Bob", "/cfg"), std::nullopt, false,
         GameLaunchPlan::Action::Message, "Vandor.exe not found.", "/cfg"},
    };
    for (const auto& c : cases) {
        // A new host for each row starts the counters from zero.
        FakeHost host;
        host.recorded = c.recorded;
        host.startable = c.startable;
        auto plan = PlanGameLaunch("127.0.0.2", "19711", c.settings, host);
        EXPECT_EQ(plan.action, c.action) << c.what;
        EXPECT_EQ(plan.message, c.message) << c.what;
        // Automatic mode reads the record exactly once, even if the name is empty; configured mode
        // must not read it.
        EXPECT_EQ(host.recordQueries, c.settings.FindPathAutomatically ? 1 : 0) << c.what;
        if (c.folderAsked) {
            // Must be fatal, because the next line reads the first element.
            ASSERT_EQ(host.startQueries.size(), 1u) << c.what;
            EXPECT_EQ(host.startQueries[0].first, c.folderAsked) << c.what;
        } else {
            EXPECT_TRUE(host.startQueries.empty()) << c.what;
        }
    }
}

TEST(LaunchPlan, StartCarriesTheArgumentsOfTheMode)
{
    // One host can serve both plans: the second is in configured mode and takes "/cfg" although
    // "/games" is still recorded.
    FakeHost host;
    host.recorded = "/games";
    auto a = PlanGameLaunch("127.0.0.2", "19711", LaunchSettings(true, "Big Bob", "", "-x \"y z\""), host);
    ASSERT_EQ(a.action, GameLaunchPlan::Action::Start);
    // The quotes around y z group one argument here, but stay as typed in the command line text
    // below.
    EXPECT_EQ(a.process.argv, (Words{"/prog", "-join", "127.0.0.2", "-name", "Big Bob", "-port", "19711", "-x", "y z"}));
    EXPECT_EQ(a.commandLine, "Vandor.exe -join 127.0.0.2 -name \"Big Bob\" -port 19711 -x \"y z\"");

    auto c = PlanGameLaunch("127.0.0.2", "19711", LaunchSettings(false, "Big Bob", "/cfg"), host);
    ASSERT_EQ(c.action, GameLaunchPlan::Action::Start);
    EXPECT_EQ(c.process.argv, (Words{"/prog", "-join", "127.0.0.2", "-name", "Big", "Bob", "-port", "19711"}));
    EXPECT_EQ(c.commandLine, "Vandor.exe -join 127.0.0.2 -name Big Bob -port 19711 ");
}

}  // namespace

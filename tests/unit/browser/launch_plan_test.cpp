/*
 * These tests cover two layers of starting a game: the decision taken by PlanGameLaunch, and the
 * host that turns a folder and arguments into a process. The decision tests pass in settings and a
 * fake host that gives fixed answers and records what it is asked, so both the plan and the
 * questions behind it are checked. The host tests build a real folder tree under the temporary
 * directory and give WineGameHost a made-up environment, so the variables it looks up do not come
 * from the machine running the tests.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>

#include <sys/stat.h>

#include "app/UserSettings.h"
#include "browser/GameLaunchPlan.h"
#include "browser/WineGameHost.h"
#include "unit/browser/LaunchSettings.h"

namespace fs = std::filesystem;

namespace {

using Words = std::vector<std::string>;

// Records what the plan asked of the system.
class FakeHost : public GameHostSystem {
public:
    // No value means there is no record at all, while an empty string is a record that names no
    // folder. The plan treats them differently: Nothing for the first, a message for the second.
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
        // Noted before the startable check, so a refused start still leaves its folder here; the
        // "no program" rows rely on that.
        startQueries.emplace_back(folder, args);
        if (!startable)
            return std::nullopt;
        GameProcess p;
        p.folder = folder;
        // A fixed program name followed by the arguments unchanged, so a test can read the plan's
        // own word splitting from argv.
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
    // The rows also fix the order of the checks. With no record and an empty name the automatic
    // mode does nothing, so the record is looked at before the name. An empty name stops only the
    // automatic mode; the configured mode starts with it.
    const PlanCase cases[] = {
        {"automatic, no record: nothing, no question about the program", LaunchSettings(true, "Bob"), std::nullopt, true,
         GameLaunchPlan::Action::Nothing, "", nullptr},
        {"automatic, no record, empty name: still nothing", LaunchSettings(true, ""), std::nullopt, true,
         GameLaunchPlan::Action::Nothing, "", nullptr},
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
        // A new host for each row, because the query counts below must start from zero.
        FakeHost host;
        host.recorded = c.recorded;
        host.startable = c.startable;
        auto plan = PlanGameLaunch("127.0.0.2", "19711", c.settings, host);
        EXPECT_EQ(plan.action, c.action) << c.what;
        EXPECT_EQ(plan.message, c.message) << c.what;
        // Configured rows must not ask for the record even when the host has one to give, as with
        // "/games" beside "/cfg".
        EXPECT_EQ(host.recordQueries, c.settings.FindPathAutomatically ? 1 : 0) << c.what;
        if (c.folderAsked) {
            // Fatal on purpose: the next line indexes the first entry, which must exist.
            ASSERT_EQ(host.startQueries.size(), 1u) << c.what;
            EXPECT_EQ(host.startQueries[0].first, c.folderAsked) << c.what;
        } else {
            EXPECT_TRUE(host.startQueries.empty()) << c.what;
        }
    }
}

TEST(LaunchPlan, StartCarriesTheArgumentsOfTheMode)
{
    FakeHost host;
    host.recorded = "/games";
    auto a = PlanGameLaunch("127.0.0.2", "19711", LaunchSettings(true, "Big Bob", "", "-x \"y z\""), host);
    ASSERT_EQ(a.action, GameLaunchPlan::Action::Start);
    // In automatic mode the name stays one word despite its space, and the extra text is split
    // with its quotes honoured: -x "y z" gives the two words -x and y z.
    EXPECT_EQ(a.process.argv, (Words{"/prog", "-join", "127.0.0.2", "-name", "Big Bob", "-port", "19711", "-x", "y z"}));
    EXPECT_EQ(a.commandLine, "Vandor.exe -join 127.0.0.2 -name \"Big Bob\" -port 19711 -x \"y z\"");

    auto c = PlanGameLaunch("127.0.0.2", "19711", LaunchSettings(false, "Big Bob", "/cfg"), host);
    ASSERT_EQ(c.action, GameLaunchPlan::Action::Start);
    // In configured mode the name is put in unquoted, so "Big Bob" becomes two words. The expected
    // command line also keeps its trailing space.
    EXPECT_EQ(c.process.argv, (Words{"/prog", "-join", "127.0.0.2", "-name", "Big", "Bob", "-port", "19711"}));
    EXPECT_EQ(c.commandLine, "Vandor.exe -join 127.0.0.2 -name Big Bob -port 19711 ");
}

// A scratch folder for program files.
class Folder : public ::testing::Test {
protected:
    void SetUp() override
    {
        // mkdtemp overwrites the X characters in place, so it needs a writable string. The unique
        // name keeps tests that run at the same time apart.
        std::string tmpl = (fs::temp_directory_path() / "launch-host-XXXXXX").string();
        root_ = mkdtemp(tmpl.data());
    }
    void TearDown() override
    {
        // With an error code, a failed clean-up does not throw out of TearDown.
        std::error_code ec;
        fs::remove_all(root_, ec);
    }
    fs::path Write(const fs::path& rel, const std::string& bytes, bool executable)
    {
        fs::path p = root_ / rel;
        fs::create_directories(p.parent_path());
        // The temporary stream closes at the end of this statement, so the bytes are on file
        // before the mode is set and the path is returned.
        std::ofstream(p, std::ios::binary) << bytes;
        ::chmod(p.c_str(), executable ? 0755 : 0644);
        return p;
    }
    EnvironmentLookup Env(std::map<std::string, std::string> vars)
    {
        // The map is captured by copy because the lookup outlives this call. An unset name gives
        // no value, which differs from a variable set to an empty string.
        return [vars](const std::string& n) -> std::optional<std::string> {
            auto it = vars.find(n);
            if (it == vars.end())
                return std::nullopt;
            return it->second;
        };
    }
    fs::path root_;
};

TEST_F(Folder, ProbesProgramKinds)
{
    // The literal ends at its zero byte when it becomes a string, so three bytes are written. The
    // leading MZ decides the kind with or without the execute bit; without MZ, that bit separates
    // Native from Missing, even for an empty file.
    EXPECT_EQ(ProbeGameProgram(Write("a/win.exe", "MZ\x90\x00", false)), GameProgramKind::Windows);
    EXPECT_EQ(ProbeGameProgram(Write("a/winx.exe", "MZ", true)), GameProgramKind::Windows);
    EXPECT_EQ(ProbeGameProgram(Write("a/script", "#!/bin/sh\n", true)), GameProgramKind::Native);
    EXPECT_EQ(ProbeGameProgram(Write("a/plain", "#!/bin/sh\n", false)), GameProgramKind::Missing);
    EXPECT_EQ(ProbeGameProgram(Write("a/M", "M", false)), GameProgramKind::Missing);
    EXPECT_EQ(ProbeGameProgram(Write("a/empty", "", true)), GameProgramKind::Native);
    EXPECT_EQ(ProbeGameProgram(root_ / "a"), GameProgramKind::Missing);
    EXPECT_EQ(ProbeGameProgram(root_ / "nothing"), GameProgramKind::Missing);
}

TEST_F(Folder, FindsProgramsOnPath)
{
    Write("bin1/wine", "x", false);  // not executable: passed over
    auto wine = Write("bin2/wine", "#!/bin/sh\n", true);
    // The leading, doubled and trailing colons make empty entries, which must not disturb the
    // search.
    std::string path = ":" + (root_ / "bin1").string() + "::" + (root_ / "bin2").string() + ":";
    EXPECT_EQ(FindProgramOnPath("wine", path), std::optional<std::string>(wine.string()));
    EXPECT_EQ(FindProgramOnPath("wine", (root_ / "bin1").string()), std::nullopt);
    EXPECT_EQ(FindProgramOnPath("wine", ""), std::nullopt);
}

TEST_F(Folder, StartsANativeProgramDirectly)
{
    // A script under an .exe name: the content decides how it is started, not the extension. PATH
    // is empty, so this start cannot depend on finding Wine.
    auto prog = Write("game/Vandor.exe", "#!/bin/sh\n", true);
    WineGameHost host(Env({{"WINEPREFIX", "/pfx"}, {"PATH", ""}}));
    auto p = host.HowToStart((root_ / "game").string(), {"-join", "a"});
    ASSERT_TRUE(p);
    EXPECT_EQ(p->folder, (root_ / "game").string());
    EXPECT_EQ(p->argv, (Words{prog.string(), "-join", "a"}));
    EXPECT_TRUE(p->environment.empty());
}

TEST_F(Folder, StartsAWindowsProgramThroughWine)
{
    // The explicit length keeps the zero byte. The upper-case name must be found on a
    // case-sensitive file system too, and argv then carries the spelling on disk.
    Write("game/VANDOR.EXE", std::string("MZ\x90\x00", 4), false);
    auto wine = Write("bin/wine", "#!/bin/sh\n", true);
    WineGameHost host(Env({{"WINEPREFIX", "/pfx"}, {"PATH", (root_ / "bin").string()}}));
    EXPECT_EQ(host.Prefix(), "/pfx");
    auto p = host.HowToStart((root_ / "game").string(), {"-name", "J\xE9r\xF4me", "\xC3\xA9"});
    ASSERT_TRUE(p);
    // Wine takes UTF-8; a nickname in the game's code page is converted, UTF-8 stays as it is.
    EXPECT_EQ(p->argv, (Words{wine.string(), "VANDOR.EXE", "-name", "J\xC3\xA9r\xC3\xB4me", "\xC3\xA9"}));
    EXPECT_EQ(p->environment, (std::vector<std::pair<std::string, std::string>>{{"WINEPREFIX", "/pfx"}}));
}

TEST_F(Folder, CannotStart)
{
    // Each folder fails for its own reason: mz needs Wine, which PATH does not offer; plain is
    // neither MZ nor executable; empty lacks the file; dir has a directory under the program's
    // name; missing does not exist.
    Write("mz/Vandor.exe", "MZ", false);
    Write("plain/Vandor.exe", "data", false);
    fs::create_directories(root_ / "empty");
    fs::create_directories(root_ / "dir/Vandor.exe");
    WineGameHost host(Env({{"HOME", "/h"}, {"PATH", "/nonexistent-bin"}}));
    // Without WINEPREFIX the prefix falls back to .wine under HOME.
    EXPECT_EQ(host.Prefix(), "/h/.wine");
    for (const char* folder : {"mz", "plain", "empty", "dir", "missing"})
        EXPECT_FALSE(host.HowToStart((root_ / folder).string(), {})) << folder;
    EXPECT_FALSE(host.HowToStart("", {}));
}

TEST_F(Folder, AcceptsAFolderStoredWithATrailingBackslash)
{
    auto prog = Write("game/Vandor.exe", "#!/bin/sh\n", true);
    WineGameHost host(Env({}));
    // On POSIX a backslash is an ordinary file name character, so left in place it would name a
    // different folder that does not exist.
    auto p = host.HowToStart((root_ / "game").string() + "\\", {});
    ASSERT_TRUE(p);
    EXPECT_EQ(p->argv, (Words{prog.string()}));
}

TEST_F(Folder, ARelativeFolderIsTakenFromTheWorkingDirectory)
{
    auto prog = Write("game/Vandor.exe", "#!/bin/sh\n", true);
    auto old = fs::current_path();
    fs::current_path(root_);
    WineGameHost host(Env({}));
    auto p = host.HowToStart("game", {});
    // The working directory belongs to the whole process, so it is restored before an assertion
    // can leave the test and before TearDown removes the folder.
    fs::current_path(old);
    ASSERT_TRUE(p);
    EXPECT_EQ(fs::path(p->folder).lexically_normal(), (root_ / "game").lexically_normal());
    EXPECT_EQ(fs::path(p->argv[0]).lexically_normal(), prog.lexically_normal());
}

TEST_F(Folder, RecordedFolderComesFromThePrefix)
{
    fs::create_directories(root_ / "pfx/drive_c/Games/Vandor");
    fs::create_directories(root_ / "pfx/dosdevices");
    fs::create_directory_symlink("../drive_c", root_ / "pfx/dosdevices/c:");
    // This host runs before user.reg exists: a prefix without that file counts as having no
    // record.
    WineGameHost none(Env({{"WINEPREFIX", (root_ / "pfx").string()}}));
    EXPECT_EQ(none.RecordedInstallFolder(), std::nullopt);
    Write("pfx/user.reg",
          "WINE REGISTRY Version 2\n;; All keys relative to \\\\User\\\\S-1-5-21-0-0-0-1000\n\n#arch=win64\n\n"
          "[Software\\\\Farrowind\\\\Vandor] 1700000000\n#time=1da0b7c6f1c2a40\n"
          "\"DestDir\"=\"C:\\\\Games\\\\Vandor\\\\\"\n",
          false);
    WineGameHost host(Env({{"WINEPREFIX", (root_ / "pfx").string()}}));
    auto folder = host.RecordedInstallFolder();
    ASSERT_TRUE(folder);
    // Canonical paths resolve the c: link, so a result through dosdevices and one through drive_c
    // compare equal.
    EXPECT_EQ(fs::canonical(*folder), fs::canonical(root_ / "pfx/drive_c/Games/Vandor"));
}

}  // namespace

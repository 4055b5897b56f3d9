// Starting the game on Windows: the install folder from the registry (a
// fake reader here), the program looked for in the folder, and the command
// line text that is started.
#include <gtest/gtest.h>

#include <fstream>
#include <map>

#include "base/UserSettings.h"
#include "launch/WindowsGameHost.h"
#include "tests/unit/launch/LaunchSettings.h"
#include "unit/common/TestSystem.h"

namespace fs = std::filesystem;

namespace {

using Words = std::vector<std::string>;

// HKEY_CURRENT_USER as a map of key -> values; a key without an entry does
// not exist.
struct FakeRegistry {
    // Key path to value names to texts. An entry with an empty inner map is a key that exists but
    // holds no values, which the reader reports differently from a missing key.
    std::map<std::string, std::map<std::string, std::string>> keys;
    // The key and value name of each read, in order, so that a test can check what was looked up
    // and how often.
    std::vector<std::pair<std::string, std::string>> reads;

    // The returned reader keeps a pointer to this object, so the registry must outlive the host
    // that uses it. Entries added after the host was built are seen by its next read.
    RegistryTextReader Reader()
    {
        return [this](const std::string& key, const std::string& value) -> std::optional<std::string> {
            // Noted before the lookup, so that reads of a missing key are recorded too.
            reads.emplace_back(key, value);
            auto k = keys.find(key);
            if (k == keys.end())
                return std::nullopt;
            auto v = k->second.find(value);
            // A key without the value gives an empty text, not nullopt. The host needs both
            // answers: no key leads to the advice to set the folder, an empty text to "Vandor.exe
            // not found."
            return v == k->second.end() ? std::string() : v->second;
        };
    }
};

class WindowsHost : public ::testing::Test {
protected:
    // Declared first because game_ and empty_ are built from its path, and members are initialized
    // in the order of declaration.
    ScratchFolder scratch_{"windows-host"};
    fs::path game_ = scratch_.path() / "Vandor Game";
    fs::path empty_ = scratch_.path() / "empty";
    FakeRegistry registry_;

    void SetUp() override
    {
        fs::create_directories(game_);
        fs::create_directories(empty_ / "Vandor.exe");  // a folder of that name is no program
        // Two bytes are enough, since these tests plan a start and never run the program. The
        // temporary stream closes the file at the end of the statement.
        std::ofstream(game_ / "Vandor.exe", std::ios::binary) << "MZ";
    }
};

// One host is asked three times while the registry changes under it: no key, a key without the
// value, and a key with it. A host that kept its first answer would fail here.
TEST_F(WindowsHost, ReadsTheInstallersRecord)
{
    WindowsGameHost host(registry_.Reader());
    EXPECT_EQ(host.RecordedInstallFolder(), std::nullopt);
    // Stops the test when nothing was read, since the next line indexes the first entry.
    ASSERT_EQ(registry_.reads.size(), 1u);
    EXPECT_EQ(registry_.reads[0], (std::pair<std::string, std::string>{"Software\\Farrowind\\Vandor", "DestDir"}));

    registry_.keys["Software\\Farrowind\\Vandor"] = {};
    EXPECT_EQ(host.RecordedInstallFolder(), std::string());
    registry_.keys["Software\\Farrowind\\Vandor"]["DestDir"] = "C:\\Games\\Vandor\\";
    EXPECT_EQ(host.RecordedInstallFolder(), std::string("C:\\Games\\Vandor\\"));
}

// Each row is planned with its own registry. With the recorded folder the name is required and
// stands in quotes; with the configured path it is put in as it is, so "Big Bob" stays unquoted
// and an empty name leaves two spaces. The recorded folder is not a fallback: the last two rows
// have a good one and still fail.
TEST_F(WindowsHost, JoinPlans)
{
    const std::string game = game_.string();
    // A recorded folder may end in a backslash. The program must still be found, and the plan must
    // carry the folder with its backslash unchanged.
    const std::string gameWithSlash = game + "\\";
    const std::string empty = empty_.string();
    const std::string missing = (scratch_.path() / "missing").string();
    struct Case {
        const char* what;
        std::optional<std::string> destDir;  // nothing: no key
        UserSettings settings;
        GameLaunchPlan::Action action;
        std::string text;  // message or command line
    } cases[] = {
        {"no key: where to set the folder", std::nullopt, LaunchSettings(true, "Ann"), GameLaunchPlan::Action::Message,
         "Vandor was not found: set its folder in File > Options"},
        {"key, no name", game, LaunchSettings(true, ""), GameLaunchPlan::Action::Message, "No name specified."},
        {"key, empty value", "", LaunchSettings(true, "Ann"), GameLaunchPlan::Action::Message, "Vandor.exe not found."},
        {"recorded folder", game, LaunchSettings(true, "Big Bob", "", "-x 1"), GameLaunchPlan::Action::Start,
         "Vandor.exe -join 10.0.0.7 -name \"Big Bob\" -port 7777 -x 1"},
        {"recorded with backslash", gameWithSlash, LaunchSettings(true, "Ann"), GameLaunchPlan::Action::Start,
         "Vandor.exe -join 10.0.0.7 -name \"Ann\" -port 7777 "},
        {"recorded, no program", empty, LaunchSettings(true, "Ann"), GameLaunchPlan::Action::Message,
         "Vandor.exe not found."},
        {"recorded, no folder", missing, LaunchSettings(true, "Ann"), GameLaunchPlan::Action::Message,
         "Vandor.exe not found."},
        {"configured path", std::nullopt, LaunchSettings(false, "Big Bob", game), GameLaunchPlan::Action::Start,
         "Vandor.exe -join 10.0.0.7 -name Big Bob -port 7777 "},
        {"configured, empty name", std::nullopt, LaunchSettings(false, "", game), GameLaunchPlan::Action::Start,
         "Vandor.exe -join 10.0.0.7 -name  -port 7777 "},
        {"configured, no program", game, LaunchSettings(false, "Ann", empty), GameLaunchPlan::Action::Message,
         "Vandor.exe not found."},
        {"configured, no path", game, LaunchSettings(false, "Ann", ""), GameLaunchPlan::Action::Message,
         "Vandor.exe not found."},
    };
    for (const Case& c : cases) {
        FakeRegistry registry;
        // Without destDir the key stays absent. An empty destDir creates the key with an empty
        // value, which is a different case with a different message.
        if (c.destDir)
            registry.keys["Software\\Farrowind\\Vandor"]["DestDir"] = *c.destDir;
        WindowsGameHost host(registry.Reader());
        const GameLaunchPlan plan = PlanGameLaunch("10.0.0.7", "7777", c.settings, host);
        EXPECT_EQ(plan.action, c.action) << c.what;
        if (c.action == GameLaunchPlan::Action::Message) {
            EXPECT_EQ(plan.message, c.text) << c.what;
        }
        if (c.action == GameLaunchPlan::Action::Start) {
            EXPECT_EQ(plan.commandLine, c.text) << c.what;
            // Started by its relative name from the folder itself.
            EXPECT_EQ(plan.process.folder, c.settings.FindPathAutomatically ? *c.destDir : c.settings.GamePath)
                << c.what;
            // Guards argv[0] on the next line: an empty list ends the test instead of being
            // indexed.
            ASSERT_FALSE(plan.process.argv.empty()) << c.what;
            EXPECT_EQ(plan.process.argv[0], "Vandor.exe") << c.what;
        }
    }
}

TEST_F(WindowsHost, FolderNamesInTheGamesCodePage)
{
    // "Jérôme" stored in Windows-1252 names the same folder as in UTF-8.
    fs::create_directories(scratch_.path() / u8"J\u00e9r\u00f4me");
    std::ofstream(scratch_.path() / u8"J\u00e9r\u00f4me" / "Vandor.exe") << "MZ";
    WindowsGameHost host(registry_.Reader());
    const std::string base = scratch_.path().string() + "\\";
    // E9 opens a three-byte sequence in UTF-8 and "r" cannot continue it, so this text can only be
    // read as Windows-1252. The escapes end where they should because "r" and "m" are not hex
    // digits; a letter from a to f there would be taken into the escape.
    EXPECT_TRUE(host.HowToStart(base + "J\xE9r\xF4me", {}));
    EXPECT_TRUE(host.HowToStart(base + "J\xC3\xA9r\xC3\xB4me", {}));
    // Accents count: the plain spelling names another folder, which does not exist.
    EXPECT_FALSE(host.HowToStart(base + "Jerome", {}));
}

// Quotes are added for an empty argument, a space or a quote. A backslash is doubled only in front
// of a quote, including the closing one: in the last row the backslash before the space stays
// single and the final one becomes two.
TEST(WindowsCommandLine, QuotesOnlyWhatNeedsIt)
{
    const struct {
        std::string arg, quoted;
    } cases[] = {
        {"127.0.0.2", "127.0.0.2"},
        {"C:\\Games\\", "C:\\Games\\"},
        {"", "\"\""},
        {"Big Bob", "\"Big Bob\""},
        {"a\"b", "\"a\\\"b\""},
        {"a\\\"b", "\"a\\\\\\\"b\""},
        {"dir\\ x\\", "\"dir\\ x\\\\\""},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(QuoteCommandLineArgument(c.arg), c.quoted) << c.arg;
        // The way back: splitting the quoted text must give exactly the one original argument,
        // even when it is empty.
        EXPECT_EQ(SplitCommandLineWords(QuoteCommandLineArgument(c.arg)), Words{c.arg}) << c.arg;
    }
}

// Address and port come from outside, so a space or quote in them must stay inside its own
// argument. Ordinary text keeps the usual command line; otherwise the line is built anew from the
// arguments, which also drops the trailing space and the quotes around Ann.
TEST_F(WindowsHost, NetworkTextNeverAddsAnArgument)
{
    registry_.keys["Software\\Farrowind\\Vandor"]["DestDir"] = game_.string();
    WindowsGameHost host(registry_.Reader());
    const struct {
        const char* address;
        const char* port;
        UserSettings settings;
        std::string started;
    } cases[] = {
        // What servers send: the text exactly as it always was.
        {"10.0.0.7", "7777", LaunchSettings(true, "Big Bob", "", "-x \"y z\""),
         "Vandor.exe -join 10.0.0.7 -name \"Big Bob\" -port 7777 -x \"y z\""},
        {"10.0.0.7", "7777", LaunchSettings(false, "Big Bob", game_.string()),
         "Vandor.exe -join 10.0.0.7 -name Big Bob -port 7777 "},
        // A space or a quote from the network: every argument quoted alone.
        {"1.2.3.4 -name evil", "7777", LaunchSettings(true, "Ann"),
         "Vandor.exe -join \"1.2.3.4 -name evil\" -name Ann -port 7777"},
        {"1.2.3.4", "1 \"2", LaunchSettings(true, "Ann", "", "-x"),
         "Vandor.exe -join 1.2.3.4 -name Ann -port \"1 \\\"2\" -x"},
    };
    for (const auto& c : cases) {
        const GameLaunchPlan plan = PlanGameLaunch(c.address, c.port, c.settings, host);
        ASSERT_EQ(plan.action, GameLaunchPlan::Action::Start) << c.address;
        EXPECT_EQ(GameCommandLineToStart(plan), c.started) << c.address;
        // The text that is started and the argument list must agree. In the third row the address
        // stays one word, so its "-name evil" does not become an option of its own.
        EXPECT_EQ(SplitCommandLineWords(GameCommandLineToStart(plan)), plan.process.argv) << c.address;
    }
}

}  // namespace

/*
 * Checks what a start from the command line decides and prints: the action chosen from the
 * arguments, and the version, licence, help and refusal texts. The functions are called directly
 * with plain values. The version texts are checked by their shape and by their agreement with one
 * another, not against a fixed release number.
 */
#include <gtest/gtest.h>

#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "app/BuildVersion.h"
#include "app/ProgramStart.h"

namespace {

// The rows pin an order of precedence: help beats version, and either beats an unknown argument,
// even one that comes earlier. When neither is present, the first argument is the one refused, so
// {"--bogus", "x"} reports "--bogus".
TEST(ProgramStart, DecidesFromTheArguments)
{
    struct Case {
        std::vector<std::string> arguments;
        StartAction action;
        // Empty for the accepted rows and also for the row that refuses an empty argument, so only
        // the action tells those apart.
        std::string refused;
    } cases[] = {
        {{}, StartAction::RunWindow, ""},
        {{"--help"}, StartAction::PrintHelp, ""},
        {{"-h"}, StartAction::PrintHelp, ""},
        {{"--version"}, StartAction::PrintVersion, ""},
        {{"-V"}, StartAction::PrintVersion, ""},
        {{"--version", "--help"}, StartAction::PrintHelp, ""},
        {{"--bogus", "--help"}, StartAction::PrintHelp, ""},
        {{"--bogus", "-V"}, StartAction::PrintVersion, ""},
        {{"--bogus", "x"}, StartAction::RefuseArgument, "--bogus"},
        {{""}, StartAction::RefuseArgument, ""},
        {{"--HELP"}, StartAction::RefuseArgument, "--HELP"},
        {{"-v"}, StartAction::RefuseArgument, "-v"},
        {{"--help=1"}, StartAction::RefuseArgument, "--help=1"},
    };
    for (const Case& c : cases) {
        const StartDecision d = DecideStart(c.arguments);
        // The quotes make an empty argument visible in a failure message: {""} shows as '' while
        // an empty list shows nothing.
        std::string shown;
        for (const std::string& a : c.arguments)
            shown += "'" + a + "' ";
        EXPECT_EQ(d.action, c.action) << shown;
        EXPECT_EQ(d.argument, c.refused) << shown;
    }
}

TEST(ProgramStart, VersionComesFromTheProjectAndTheCommit)
{
    const std::string version(BuildVersion::Version());
    EXPECT_TRUE(std::regex_match(version, std::regex(R"([0-9]+\.[0-9]+\.[0-9]+)"))) << version;
    EXPECT_NE(version, "0.1");
    // Either the plain version (no git) or version+<commits>.g<hash>.
    const std::string full(BuildVersion::FullVersion());
    // A suffix needs a count without a leading zero and at least seven lowercase hex digits, so
    // "+0.g1234567" would not match.
    EXPECT_TRUE(std::regex_match(full, std::regex(R"(([0-9.]+)(\+[1-9][0-9]*\.g[0-9a-f]{7,})?)"))) << full;
    // The pattern above takes any run of digits and dots, so this line is what ties the full
    // version to the plain one.
    EXPECT_EQ(full.substr(0, version.size()), version);
    EXPECT_TRUE(std::regex_match(std::string(BuildVersion::ReleaseDate()),
                                 std::regex(R"(20[0-9]{2}-[01][0-9]-[0-3][0-9])")));
    // Position 0 means that the text starts with this line, and the newline means that nothing
    // follows the version on it.
    EXPECT_EQ(VersionText().find("Quenlo Server Browser " + full + "\n"), 0u) << VersionText();
    EXPECT_NE(VersionText().find(std::string(BuildVersion::Copyright())), std::string::npos);
}

TEST(ProgramStart, LicenceIsMitWithTheCopyright)
{
    const std::string licence(BuildVersion::LicenceText());
    // With position 0, rfind can match only at the very start, which makes it a prefix test.
    EXPECT_EQ(licence.rfind("MIT License\n", 0), 0u);
    EXPECT_NE(licence.find(std::string(BuildVersion::Copyright()) + "\n"), std::string::npos);
    EXPECT_NE(licence.find("THE SOFTWARE IS PROVIDED \"AS IS\""), std::string::npos);
}

TEST(ProgramStart, HelpNamesOptionsEnvironmentAndFiles)
{
    struct Case {
        HelpSystem system;
        std::vector<std::string> names;
    } cases[] = {
        {HelpSystem::Linux,
         {"--help", "--version", "QUENLO_SERVER_HOST", "WINEPREFIX", "quenlo_client_userdata", "quenlo_client_vars",
          "chatlogs/", "XDG_DATA_HOME", "XDG_RUNTIME_DIR"}},
        {HelpSystem::Windows,
         {"--help", "--version", "QUENLO_SERVER_HOST", "quenlo_client_userdata", "quenlo_client_vars", "chatlogs/",
          "%APPDATA%\\Quenlo"}},
    };
    for (const Case& c : cases) {
        const std::string help = HelpText(c.system, "quenlo");
        EXPECT_EQ(help.rfind("Usage: quenlo ", 0), 0u);
        ASSERT_FALSE(help.empty());
        EXPECT_EQ(help.back(), '\n');
        for (const std::string& name : c.names)
            EXPECT_NE(help.find(name), std::string::npos) << name;
        // It reads on an 80-column console.
        std::istringstream lines(help);
        // getline drops the newline, so the limit of 79 counts the line's own bytes and leaves the
        // last column free.
        for (std::string line; std::getline(lines, line);)
            EXPECT_LE(line.size(), 79u) << line;
    }
    EXPECT_EQ(HelpText(HelpSystem::Windows, "quenlo.exe").find("WINEPREFIX"), std::string::npos);
}

TEST(ProgramStart, NamesTheProgramAndTheRefusedArgument)
{
    EXPECT_EQ(ProgramName("/usr/bin/quenlo"), "quenlo");
    EXPECT_EQ(ProgramName("C:\\Programs\\Quenlo\\quenlo.exe"), "quenlo.exe");
    EXPECT_EQ(ProgramName("quenlo"), "quenlo");
    // An empty name, a null pointer and a path that ends in a separator all fall back to "quenlo".
    EXPECT_EQ(ProgramName(""), "quenlo");
    EXPECT_EQ(ProgramName(nullptr), "quenlo");
    EXPECT_EQ(ProgramName("/usr/bin/"), "quenlo");
    EXPECT_EQ(RefusalText("quenlo", "--bogus"), "quenlo: unknown argument '--bogus'\nTry 'quenlo --help'.\n");
}

}  // namespace

/*
 * Checks how the game's install folder is read from a Wine prefix, step by step and then as a
 * whole. A string value is found in the text of user.reg and its escapes decoded, references such
 * as %GAMES% are expanded if the value is expandable, and the Windows path is mapped through the
 * prefix's dosdevices links. The pure text steps run on literals, while the fixture builds a small
 * prefix on disk for the mapping and the full read.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>

#include <stdlib.h>

#include "launch/WineRegistry.h"

namespace fs = std::filesystem;

namespace {

// What a prefix's user.reg looks like after the game's installer ran.
const char* const kUserReg =
    "WINE REGISTRY Version 2\n"
    ";; All keys relative to \\\\User\\\\S-1-5-21-0-0-0-1000\n"
    "\n"
    "#arch=win64\n"
    "\n"
    "[Control Panel\\\\Desktop] 1699999000\n"
    "#time=1da0b7c6f1c2a3e\n"
    "\"DestDir\"=\"C:\\\\Wrong\\\\Key\"\n"
    "\n"
    "[Software\\\\Farrowind\\\\Vandor] 1700000000\n"
    "#time=1da0b7c6f1c2a40\n"
    "\"Blob\"=hex:01,02,03,04,05,06,07,08,09,0a,0b,0c,0d,0e,0f,10,11,12,13,14,15,\\\n"
    "  16,17,18\n"
    "\"DestDir\"=\"C:\\\\Games\\\\Vandor\\\\\"\n"
    "\"Version\"=dword:00000104\n"
    "\n"
    "[Software\\\\Farrowind\\\\Vandor\\\\Patches] 1700000001\n"
    "\"DestDir\"=\"C:\\\\Patches\"\n";

struct FindCase {
    const char* what;
    std::string file;
    // The key is given in plain form with single backslashes, whereas the file text holds it
    // escaped.
    const char* key;
    const char* value;
    // No value here means that the search must find no string, be it absent, malformed or of
    // another type.
    std::optional<std::string> text;
    bool expandable = false;
};

// Stands before the table because globals in one source file are initialized in order and the rows
// below are built from it.
const std::string kHeader = "WINE REGISTRY Version 2\n\n";

const FindCase kFinds[] = {
    {"the installer's value", kUserReg, "Software\\Farrowind\\Vandor", "DestDir", "C:\\Games\\Vandor\\"},
    {"key names ignore case", kUserReg, "SOFTWARE\\farrowind\\VANDOR", "DestDir", "C:\\Games\\Vandor\\"},
    {"value names ignore case", kUserReg, "Software\\Farrowind\\Vandor", "destdir", "C:\\Games\\Vandor\\"},
    {"a sub key is another key", kUserReg, "Software\\Farrowind\\Vandor\\Patches", "DestDir", "C:\\Patches"},
    {"missing value", kUserReg, "Software\\Farrowind\\Vandor", "Missing", std::nullopt},
    {"not a string", kUserReg, "Software\\Farrowind\\Vandor", "Version", std::nullopt},
    {"missing key", kUserReg, "Software\\Farrowind", "DestDir", std::nullopt},
    {"empty file", "", "Software\\Farrowind\\Vandor", "DestDir", std::nullopt},
    {"expandable string", kHeader + "[Software\\\\Farrowind\\\\Vandor] 1\n\"DestDir\"=str(2):\"%GAMES%\\\\Vandor\"\n",
     "Software\\Farrowind\\Vandor", "DestDir", "%GAMES%\\Vandor", true},
    {"str: form", kHeader + "[Software\\\\Farrowind\\\\Vandor] 1\n\"DestDir\"=str:\"D:\\\\V\"\n",
     "Software\\Farrowind\\Vandor", "DestDir", "D:\\V"},
    {"escaped quote, unicode and CR LF lines",
     "WINE REGISTRY Version 2\r\n[Software\\\\Farrowind\\\\Vandor] 1\r\n\"DestDir\"=\"C:\\\\Spiele\\\\Vand\\xf6r \\\"2\\\"\"\r\n",
     "Software\\Farrowind\\Vandor", "DestDir", "C:\\Spiele\\Vand\xC3\xB6r \"2\""},
    {"surrogate pair", kHeader + "[Software\\\\Farrowind\\\\Vandor] 1\n\"DestDir\"=\"\\xd83d\\xde00\"\n",
     "Software\\Farrowind\\Vandor", "DestDir", "\xF0\x9F\x98\x80"},
    {"octal and C escapes", kHeader + "[Software\\\\Farrowind\\\\Vandor] 1\n\"DestDir\"=\"a\\tb\\101\\n\"\n",
     "Software\\Farrowind\\Vandor", "DestDir", "a\tbA\n"},
    {"escaped bracket in a key name", kHeader + "[Software\\\\F\\[x\\]\\\\Vandor] 1\n\"DestDir\"=\"C:\\\\B\"\n",
     "Software\\F[x]\\Vandor", "DestDir", "C:\\B"},
    {"unterminated value string", kHeader + "[Software\\\\Farrowind\\\\Vandor] 1\n\"DestDir\"=\"C:\\\\Games\n",
     "Software\\Farrowind\\Vandor", "DestDir", std::nullopt},
    {"unterminated key line", kHeader + "[Software\\\\Farrowind\\\\Vandor\n\"DestDir\"=\"C:\\\\G\"\n",
     "Software\\Farrowind\\Vandor", "DestDir", std::nullopt},
    {"value line without =", kHeader + "[Software\\\\Farrowind\\\\Vandor] 1\n\"DestDir\"\n\"DestDir\"=\"E:\\\\\"\n",
     "Software\\Farrowind\\Vandor", "DestDir", "E:\\"},
    {"default value", kHeader + "[Software\\\\Farrowind\\\\Vandor] 1\n@=\"C:\\\\Default\"\n",
     "Software\\Farrowind\\Vandor", "", "C:\\Default"},
    {"a continuation line is not a value", kHeader + "[Software\\\\Farrowind\\\\Vandor] 1\n  \"DestDir\"=\"C:\\\\X\"\n",
     "Software\\Farrowind\\Vandor", "DestDir", std::nullopt},
};

TEST(LaunchWineRegistry, FindsStringValues)
{
    for (const auto& c : kFinds) {
        auto found = FindWineRegistryString(c.file, c.key, c.value);
        // Fatal, because the lines below read the expected text, which exists just when a result
        // is due.
        ASSERT_EQ(found.has_value(), c.text.has_value()) << c.what;
        if (found) {
            EXPECT_EQ(found->text, *c.text) << c.what;
            EXPECT_EQ(found->expandable, c.expandable) << c.what;
        }
    }
}

TEST(LaunchWineRegistry, DecodeStopsAtClosingCharacter)
{
    size_t end = 0;
    // Decoding starts at index 1, after the opening quote. The closing quote is at index 5, and
    // end is set just past it, to 6, where the = follows.
    EXPECT_EQ(DecodeWineString("\"a\\\\b\"=rest", 1, '"', &end), std::optional<std::string>("a\\b"));
    EXPECT_EQ(end, 6u);
    // The text ends in a lone backslash without a closing quote, which is no string at all rather
    // than a shortened one.
    EXPECT_EQ(DecodeWineString("\"abc\\", 1, '"', &end), std::nullopt);
    // Without hex digits after it, \x is just the letter x.
    EXPECT_EQ(DecodeWineString("\"\\x\"", 1, '"', &end), std::optional<std::string>("x"));
    // A low surrogate with no high one before it cannot be encoded, so it becomes U+FFFD, the
    // bytes EF BF BD.
    EXPECT_EQ(DecodeWineString("\"\\xdc00\"", 1, '"', &end), std::optional<std::string>("\xEF\xBF\xBD"));
}

TEST(LaunchWineRegistry, ExpandsKnownReferencesOnly)
{
    std::map<std::string, std::string> vars{{"GAMES", "D:\\Games"}, {"EMPTY", ""}};
    // Keeps unset apart from empty: an unset name leaves its reference as written, while EMPTY is
    // replaced by nothing.
    EnvironmentLookup lookup = [&](const std::string& n) -> std::optional<std::string> {
        auto it = vars.find(n);
        if (it == vars.end())
            return std::nullopt;
        return it->second;
    };
    // After an unknown name the closing percent sign may open the next reference. In
    // %UNKNOWN%GAMES% the text %UNKNOWN is copied, then %GAMES% is expanded, which gives
    // %UNKNOWND:\Games. A percent sign without a partner stays.
    const std::pair<const char*, const char*> cases[] = {
        {"%GAMES%\\Vandor", "D:\\Games\\Vandor"},
        {"%UNKNOWN%\\x", "%UNKNOWN%\\x"},
        {"%UNKNOWN%GAMES%", "%UNKNOWND:\\Games"},
        {"%UNKNOWN%GAMES%x%", "%UNKNOWND:\\Gamesx%"},
        {"100%", "100%"},
        {"%%", "%%"},
        {"a%EMPTY%b", "ab"},
        {"%GAMES%%GAMES%", "D:\\GamesD:\\Games"},
        {"", ""},
    };
    for (const auto& [in, out] : cases)
        EXPECT_EQ(ExpandEnvironmentReferences(in, lookup), out) << in;
}

TEST(LaunchWineRegistry, PrefixFromEnvironment)
{
    auto env = [](std::map<std::string, std::string> vars) {
        return EnvironmentLookup([vars](const std::string& n) -> std::optional<std::string> {
            auto it = vars.find(n);
            if (it == vars.end())
                return std::nullopt;
            return it->second;
        });
    };
    EXPECT_EQ(WinePrefixFolder(env({{"WINEPREFIX", "/p"}, {"HOME", "/h"}})), "/p");
    // A WINEPREFIX that is set but empty counts as unset and falls back to .wine under HOME.
    EXPECT_EQ(WinePrefixFolder(env({{"WINEPREFIX", ""}, {"HOME", "/h"}})), "/h/.wine");
    EXPECT_EQ(WinePrefixFolder(env({{"HOME", "/h"}})), "/h/.wine");
    // With neither variable there is no prefix, which is reported as an empty path and not as a
    // bare /.wine.
    EXPECT_EQ(WinePrefixFolder(env({})), "");
}

TEST(LaunchWineRegistry, ProcessEnvironmentIgnoresCaseAsFallback)
{
    ::setenv("QuenloLaunchTestVar", "v1", 1);
    EXPECT_EQ(ProcessEnvironment("QuenloLaunchTestVar"), std::optional<std::string>("v1"));
    // Windows ignores case in variable names, so a reference may be spelled differently from the
    // name in the Linux environment.
    EXPECT_EQ(ProcessEnvironment("QUENLOLAUNCHTESTVAR"), std::optional<std::string>("v1"));
    ::unsetenv("QuenloLaunchTestVar");
    // The lookup must see the change at once, so it cannot rest on a copy made by the earlier
    // calls.
    EXPECT_EQ(ProcessEnvironment("QUENLOLAUNCHTESTVAR"), std::nullopt);
    EXPECT_EQ(ProcessEnvironment(""), std::nullopt);
}

// A prefix with drive c: linked to drive_c, as wineboot makes it.
class Prefix : public ::testing::Test {
protected:
    void SetUp() override
    {
        // mkdtemp replaces the X characters in this buffer, giving each test a folder of its own.
        std::string tmpl = (fs::temp_directory_path() / "launch-prefix-XXXXXX").string();
        root_ = mkdtemp(tmpl.data());
        fs::create_directories(root_ / "drive_c" / "Games" / "Vandor");
        fs::create_directories(root_ / "dosdevices");
        fs::create_directory_symlink("../drive_c", root_ / "dosdevices" / "c:");
    }
    void TearDown() override
    {
        std::error_code ec;
        fs::remove_all(root_, ec);
    }
    void WriteUserReg(const std::string& text)
    {
        std::ofstream(root_ / "user.reg", std::ios::binary) << text;
    }
    // Builds the expected path through the c: link without resolving it. An empty rest is handled
    // apart, since joining an empty path would add a trailing slash.
    fs::path Drive(const std::string& rest) const
    {
        fs::path base = root_ / "dosdevices" / "c:";
        return rest.empty() ? base : base / rest;
    }

    fs::path root_;
};

TEST_F(Prefix, MapsWindowsPaths)
{
    fs::create_directories(root_ / "elsewhere");
    // The link is named with a capital D, while the row below asks for d:, so drive names have to
    // match in either case.
    fs::create_directory_symlink("../elsewhere", root_ / "dosdevices" / "D:");
    // A path maps if it starts at the root of a drive that has a link, or names the drive alone.
    // C:Games is relative to a current folder on the drive and is refused, as are network shares.
    // Dot parts are worked out on the text: in C:\Games\.\x\..\Vandor the x need not exist. Names
    // found on disk take the disk's spelling, so GAMES becomes Games, and parts that do not exist
    // keep the one given.
    const std::pair<const char*, std::optional<fs::path>> cases[] = {
        {"C:\\Games\\Vandor\\", Drive("Games/Vandor")},
        {"c:\\Games\\Vandor", Drive("Games/Vandor")},
        {"C:/Games/Vandor", Drive("Games/Vandor")},
        {"C:\\GAMES\\vandor", Drive("Games/Vandor")},  // case differs on disk
        {"C:\\Games\\Missing\\Deeper", Drive("Games/Missing/Deeper")},
        {"C:\\Games\\.\\x\\..\\Vandor", Drive("Games/Vandor")},
        {"C:\\..\\..\\Games", Drive("Games")},  // the root's parent is the root
        {"C:\\", Drive("")},
        {"C:", Drive("")},
        {"\\\\?\\C:\\Games", Drive("Games")},
        {"d:\\x", root_ / "dosdevices" / "D:" / "x"},
        {"E:\\Games", std::nullopt},  // no such drive
        {"\\\\server\\share\\Vandor", std::nullopt},
        {"Games\\Vandor", std::nullopt},
        {"C:Games", std::nullopt},
        {"1:\\x", std::nullopt},
        {"", std::nullopt},
    };
    for (const auto& [win, local] : cases) {
        auto mapped = MapWindowsPathToPrefix(root_, win);
        ASSERT_EQ(mapped.has_value(), local.has_value()) << win;
        if (mapped) {
            // Compared as text, because some of the expected paths do not exist and could not be
            // resolved.
            EXPECT_EQ(mapped->lexically_normal(), local->lexically_normal()) << win;
        }
    }
}

TEST_F(Prefix, ReadsTheInstallFolder)
{
    WriteUserReg(kUserReg);
    auto found = ReadWineInstallFolder(root_, "Software\\Farrowind\\Vandor", "DestDir", ProcessEnvironment);
    EXPECT_TRUE(found.recorded);
    // The mapped path goes through the c: link and the expected one through drive_c; resolving
    // both brings them to the same folder.
    EXPECT_EQ(fs::canonical(found.folder), fs::canonical(root_ / "drive_c" / "Games" / "Vandor"));
}

TEST_F(Prefix, ExpandsAnExpandableValue)
{
    WriteUserReg("WINE REGISTRY Version 2\n\n[Software\\\\Farrowind\\\\Vandor] 1700000000\n"
                 "\"DestDir\"=str(2):\"%DRIVE%\\\\Games\\\\%SUB%\"\n");
    // The value becomes C:\Games\Vandor with these two names. Expansion has to come before the
    // mapping, since the raw text does not start with a drive.
    EnvironmentLookup env = [](const std::string& n) -> std::optional<std::string> {
        if (n == "DRIVE")
            return "C:";
        if (n == "SUB")
            return "Vandor";
        return std::nullopt;
    };
    auto found = ReadWineInstallFolder(root_, "Software\\Farrowind\\Vandor", "DestDir", env);
    EXPECT_TRUE(found.recorded);
    EXPECT_EQ(fs::path(found.folder).lexically_normal(), Drive("Games/Vandor").lexically_normal());
}

TEST_F(Prefix, RecordedButUnusable)
{
    // The key's lines after its section line: an empty, relative, unmapped
    // or unexpandable value, another value only, a value that is not text,
    // nothing at all, and a key that holds only a subkey.
    const char* keys[] = {
        "[Software\\\\Farrowind\\\\Vandor] 1\n\"DestDir\"=\"\"",
        "[Software\\\\Farrowind\\\\Vandor] 1\n\"DestDir\"=\"Games\\\\Vandor\"",
        "[Software\\\\Farrowind\\\\Vandor] 1\n\"DestDir\"=\"Q:\\\\Games\"",
        "[Software\\\\Farrowind\\\\Vandor] 1\n\"DestDir\"=str(2):\"%NOPE_UNKNOWN%\\\\Vandor\"",
        "[Software\\\\Farrowind\\\\Vandor] 1\n\"Other\"=\"C:\\\\Games\"",
        "[Software\\\\Farrowind\\\\Vandor] 1\n\"DestDir\"=dword:00000001",
        "[Software\\\\Farrowind\\\\Vandor] 1",
        "[software\\\\farrowind\\\\vandor\\\\Patches] 1\n\"DestDir\"=\"C:\\\\Games\"",
    };
    for (const char* v : keys) {
        // Opening the file for output truncates it, so each row sees its own key and nothing from
        // the row before.
        WriteUserReg(std::string("WINE REGISTRY Version 2\n\n") + v + "\n");
        auto found = ReadWineInstallFolder(root_, "Software\\Farrowind\\Vandor", "DestDir", ProcessEnvironment);
        EXPECT_TRUE(found.recorded) << v;
        EXPECT_EQ(found.folder, "") << v;
    }
}

TEST_F(Prefix, NotRecorded)
{
    // Takes the prefix as it is at the time of the call, so the same lambda serves before and
    // after each rewrite.
    auto read = [&] {
        return ReadWineInstallFolder(root_, "Software\\Farrowind\\Vandor", "DestDir", ProcessEnvironment).recorded;
    };
    EXPECT_FALSE(read()) << "no user.reg";
    // The parent key has the value, but that says nothing about the game's own key.
    WriteUserReg("WINE REGISTRY Version 2\n\n[Software\\\\Farrowind] 1\n\"DestDir\"=\"C:\\\\Games\"\n");
    EXPECT_FALSE(read()) << "no key";
    // The name must end or go on with a backslash after Vandor; a plain comparison of the
    // beginning would accept VandorX.
    WriteUserReg("WINE REGISTRY Version 2\n\n[Software\\\\Farrowind\\\\VandorX] 1\n\"DestDir\"=\"C:\\\\Games\"\n");
    EXPECT_FALSE(read()) << "a key whose name only begins the same";
    // An empty prefix, as WinePrefixFolder gives without HOME, means no record.
    EXPECT_FALSE(ReadWineInstallFolder("", "Software\\Farrowind\\Vandor", "DestDir", ProcessEnvironment).recorded);
    EXPECT_FALSE(ReadWineInstallFolder(root_ / "nope", "Software\\Farrowind\\Vandor", "DestDir", ProcessEnvironment)
                     .recorded);
}

TEST_F(Prefix, AValueEndsAtItsFirstNul)
{
    // In the file \0 is an octal escape for a zero character, since the j after it is no octal
    // digit. The folder is what stands before it, C:\Games, and junk is dropped.
    WriteUserReg("WINE REGISTRY Version 2\n\n[Software\\\\Farrowind\\\\Vandor] 1\n\"DestDir\"=\"C:\\\\Games\\0junk\"\n");
    auto found = ReadWineInstallFolder(root_, "Software\\Farrowind\\Vandor", "DestDir", ProcessEnvironment);
    EXPECT_TRUE(found.recorded);
    EXPECT_EQ(fs::path(found.folder).lexically_normal(), Drive("Games").lexically_normal());
}

}  // namespace

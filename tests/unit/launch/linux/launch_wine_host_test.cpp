// Starting the game on Linux: Wine's registry and the Wine launcher.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>

#include <sys/stat.h>

#include "launch/WineGameHost.h"

namespace fs = std::filesystem;

namespace {

using Words = std::vector<std::string>;

// A scratch folder for program files.
class Folder : public ::testing::Test {
protected:
    void SetUp() override
    {
        std::string tmpl = (fs::temp_directory_path() / "launch-host-XXXXXX").string();
        root_ = mkdtemp(tmpl.data());
    }
    void TearDown() override
    {
        std::error_code ec;
        fs::remove_all(root_, ec);
    }
    // Creates the parent folders too, and sets the mode explicitly so that the umask has no
    // influence.
    fs::path Write(const fs::path& rel, const std::string& bytes, bool executable)
    {
        fs::path p = root_ / rel;
        fs::create_directories(p.parent_path());
        std::ofstream(p, std::ios::binary) << bytes;
        ::chmod(p.c_str(), executable ? 0755 : 0644);
        return p;
    }
    EnvironmentLookup Env(std::map<std::string, std::string> vars)
    {
        // Captures the map by copy, so the lookup stays valid after Env returns. A name that is
        // not in the map counts as unset.
        return [vars](const std::string& n) -> std::optional<std::string> {
            auto it = vars.find(n);
            if (it == vars.end())
                return std::nullopt;
            return it->second;
        };
    }
    fs::path root_;
};

// The first two bytes MZ make a Windows program whatever the mode bits say. Without them the
// executable bit decides between native and missing, and the content is not judged: an empty
// executable file is native. A folder counts as missing although its mode has execute bits.
TEST_F(Folder, ProbesProgramKinds)
{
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
    // Empty entries at the start, in the middle and at the end must not stop the search before it
    // reaches bin2.
    std::string path = ":" + (root_ / "bin1").string() + "::" + (root_ / "bin2").string() + ":";
    EXPECT_EQ(FindProgramOnPath("wine", path), std::optional<std::string>(wine.string()));
    EXPECT_EQ(FindProgramOnPath("wine", (root_ / "bin1").string()), std::nullopt);
    EXPECT_EQ(FindProgramOnPath("wine", ""), std::nullopt);
}

TEST_F(Folder, StartsANativeProgramDirectly)
{
    auto prog = Write("game/Vandor.exe", "#!/bin/sh\n", true);
    // The empty PATH shows that a native program needs no Wine launcher, and the prefix set here
    // must not end up in the process environment.
    WineGameHost host(Env({{"WINEPREFIX", "/pfx"}, {"PATH", ""}}));
    auto p = host.HowToStart((root_ / "game").string(), {"-join", "a"});
    ASSERT_TRUE(p);
    EXPECT_EQ(p->folder, (root_ / "game").string());
    EXPECT_EQ(p->argv, (Words{prog.string(), "-join", "a"}));
    EXPECT_TRUE(p->environment.empty());
}

TEST_F(Folder, StartsAWindowsProgramThroughWine)
{
    // The name on disk is in capitals: the host finds it regardless of case and hands Wine the
    // spelling from the disk. The explicit length keeps the zero byte in the file.
    Write("game/VANDOR.EXE", std::string("MZ\x90\x00", 4), false);
    auto wine = Write("bin/wine", "#!/bin/sh\n", true);
    WineGameHost host(Env({{"WINEPREFIX", "/pfx"}, {"PATH", (root_ / "bin").string()}}));
    EXPECT_EQ(host.Prefix(), "/pfx");
    // The name's bytes E9 and F4 do not form valid UTF-8, so they become C3 A9 and C3 B4. The last
    // argument already is UTF-8, and converting it again would garble it.
    auto p = host.HowToStart((root_ / "game").string(), {"-name", "J\xE9r\xF4me", "\xC3\xA9"});
    ASSERT_TRUE(p);
    // Wine takes UTF-8; a nickname in the game's code page is converted, UTF-8 stays as it is.
    EXPECT_EQ(p->argv, (Words{wine.string(), "VANDOR.EXE", "-name", "J\xC3\xA9r\xC3\xB4me", "\xC3\xA9"}));
    // The prefix is passed on so that Wine runs in the one the host works with.
    EXPECT_EQ(p->environment, (std::vector<std::pair<std::string, std::string>>{{"WINEPREFIX", "/pfx"}}));
}

TEST_F(Folder, CannotStart)
{
    Write("mz/Vandor.exe", "MZ", false);
    Write("plain/Vandor.exe", "data", false);
    fs::create_directories(root_ / "empty");
    fs::create_directories(root_ / "dir/Vandor.exe");
    // Nothing on this PATH can run Wine, so even the valid Windows program in mz has no way to
    // start. The other folders fail on the program itself: not executable, absent, or a folder of
    // that name.
    WineGameHost host(Env({{"HOME", "/h"}, {"PATH", "/nonexistent-bin"}}));
    EXPECT_EQ(host.Prefix(), "/h/.wine");
    for (const char* folder : {"mz", "plain", "empty", "dir", "missing"})
        EXPECT_FALSE(host.HowToStart((root_ / folder).string(), {})) << folder;
    EXPECT_FALSE(host.HowToStart("", {}));
}

TEST_F(Folder, AcceptsAFolderStoredWithATrailingBackslash)
{
    auto prog = Write("game/Vandor.exe", "#!/bin/sh\n", true);
    WineGameHost host(Env({}));
    // The installer's value ends in a backslash, as in C:\Games\Vandor\. To Linux that is an
    // ordinary character of a file name, so it has to go before the folder is used.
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
    // The working directory belongs to the whole process, so it is put back before an assertion
    // can leave the test.
    fs::current_path(old);
    ASSERT_TRUE(p);
    EXPECT_EQ(fs::path(p->folder).lexically_normal(), (root_ / "game").lexically_normal());
    EXPECT_EQ(fs::path(p->argv[0]).lexically_normal(), prog.lexically_normal());
}

TEST_F(Folder, RecordedFolderComesFromThePrefix)
{
    fs::create_directories(root_ / "pfx/drive_c/Games/Vandor");
    fs::create_directories(root_ / "pfx/dosdevices");
    // The link target is relative to dosdevices, which makes it point at drive_c inside the same
    // prefix.
    fs::create_directory_symlink("../drive_c", root_ / "pfx/dosdevices/c:");
    // Asked before user.reg exists, so there is no record yet; a second host is built once the
    // file is written.
    WineGameHost none(Env({{"WINEPREFIX", (root_ / "pfx").string()}}));
    EXPECT_EQ(none.RecordedInstallFolder(), std::nullopt);
    // The registry file doubles its backslashes and the C++ literal doubles them again, hence four
    // for one.
    Write("pfx/user.reg",
          "WINE REGISTRY Version 2\n;; All keys relative to \\\\User\\\\S-1-5-21-0-0-0-1000\n\n#arch=win64\n\n"
          "[Software\\\\Farrowind\\\\Vandor] 1700000000\n#time=1da0b7c6f1c2a40\n"
          "\"DestDir\"=\"C:\\\\Games\\\\Vandor\\\\\"\n",
          false);
    WineGameHost host(Env({{"WINEPREFIX", (root_ / "pfx").string()}}));
    auto folder = host.RecordedInstallFolder();
    ASSERT_TRUE(folder);
    // The returned path may run through the c: link, so both sides are resolved before they are
    // compared.
    EXPECT_EQ(fs::canonical(*folder), fs::canonical(root_ / "pfx/drive_c/Games/Vandor"));
}

}  // namespace

/*
 * Starts real programs through StartDetachedProcess and checks what they receive and which starts
 * count as failed. The programs are shell scripts written to a scratch folder. As the started
 * program runs on its own, it reports through a file that the test waits for, while a failed start
 * shows directly as a result of 0.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <thread>

#include <fcntl.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include "launch/GameProcessStart.h"

namespace fs = std::filesystem;

namespace {

class LaunchStart : public ::testing::Test {
protected:
    void SetUp() override
    {
        std::string tmpl = (fs::temp_directory_path() / "launch-start-XXXXXX").string();
        // mkdtemp fills in the X characters in place, so it needs a writable buffer. The path is
        // made canonical because the script prints its folder with pwd -P, which resolves links.
        root_ = fs::canonical(mkdtemp(tmpl.data()));
    }
    void TearDown() override
    {
        // With an error code remove_all reports failure without throwing out of the teardown.
        std::error_code ec;
        fs::remove_all(root_, ec);
    }
    fs::path Script(const std::string& name, const std::string& text, mode_t mode = 0755)
    {
        fs::path p = root_ / name;
        // The temporary stream closes at the end of this statement, so the script is complete and
        // no longer open for writing when it is started.
        std::ofstream(p, std::ios::binary) << text;
        ::chmod(p.c_str(), mode);
        return p;
    }
    // The started program's record, once it has written it (bounded).
    std::string WaitForFile(const fs::path& p)
    {
        // Gives up after 1000 waits of 10 ms, about 10 seconds; the result is then empty and the
        // caller's comparison fails.
        for (int i = 0; i < 1000 && !fs::exists(p); ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        std::ifstream in(p, std::ios::binary);
        return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    }

    fs::path root_;
};

TEST_F(LaunchStart, RunsTheProgramInItsFolderWithItsEnvironment)
{
    fs::create_directories(root_ / "game");
    const fs::path out = root_ / "out";
    // An open descriptor of the starter must not reach the program.
    const int held = ::open(root_.c_str(), O_RDONLY | O_DIRECTORY);
    ASSERT_GE(held, 0);
    // The report is written under a .tmp name and then renamed, so the waiting test cannot read
    // half of it.
    const fs::path program = Script(
        "game/prog",
        "#!/bin/sh\n"
        "{ pwd -P; printf '%s|' \"$@\"; echo; echo \"$QUENLO_START_A|$QUENLO_START_B\";\n"
        "  [ -e /proc/self/fd/" + std::to_string(held) + " ] && echo inherited || echo closed;\n"
        "  read line && echo input || echo no-input; } > '" + out.string() + ".tmp'\n"
        "mv '" + out.string() + ".tmp' '" + out.string() + "'\n");
    ::setenv("QUENLO_START_A", "old", 1);
    ::setenv("QUENLO_START_B", "kept", 1);
    GameProcess p;
    p.folder = (root_ / "game").string();
    p.argv = {program.string(), "two words", "$HOME", "\"q\""};
    // Replaces one inherited variable; the other is left out and must arrive as "kept".
    p.environment = {{"QUENLO_START_A", "new"}};
    const long pid = StartDetachedProcess(p);
    ::unsetenv("QUENLO_START_A");
    ::unsetenv("QUENLO_START_B");
    ::close(held);
    EXPECT_GT(pid, 0);
    EXPECT_EQ(WaitForFile(out), (root_ / "game").string() + "\ntwo words|$HOME|\"q\"|\nnew|kept\nclosed\nno-input\n");
}

TEST_F(LaunchStart, ProgramsThatCannotRunAreFailedStarts)
{
    fs::create_directories(root_ / "folder");
    // These must come back as 0 from the call itself, even where the trouble shows up no earlier
    // than at exec or on entering the folder. The ELF literal is split because \x7f would
    // otherwise take the E as another hex digit.
    const struct {
        const char* what;
        fs::path program;
        std::string folder;
    } cases[] = {
        {"bad interpreter line", Script("bad-interpreter", "#!/nonexistent/interpreter\necho hi\n"), ""},
        {"interpreter that is a folder", Script("folder-interpreter", "#!" + root_.string() + "\n"), ""},
        {"not a program at all", Script("garbage", std::string("\x7f" "ELF\x01\x01garbage", 12)), ""},
        {"not executable", Script("plain", "#!/bin/sh\n", 0644), ""},
        {"missing", root_ / "missing", ""},
        {"a folder", root_ / "folder", ""},
        {"folder that does not exist", Script("fine", "#!/bin/sh\n"), (root_ / "no-such-folder").string()},
    };
    for (const auto& c : cases) {
        GameProcess p;
        p.folder = c.folder;
        p.argv = {c.program.string()};
        EXPECT_EQ(StartDetachedProcess(p), 0) << c.what;
    }
    EXPECT_EQ(StartDetachedProcess(GameProcess{}), 0) << "no program";
}

}  // namespace

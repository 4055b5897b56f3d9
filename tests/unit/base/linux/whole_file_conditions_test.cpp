// Whole-file writes under real conditions of Linux: a writer killed at
// random moments, a full disk, and a FIFO in a settings file's place.
#include <gtest/gtest.h>

#include <sched.h>
#include <signal.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <fstream>
#include <random>
#include <thread>

#include "base/WholeFile.h"
#include "unit/common/TestSystem.h"

namespace {

// SIGKILL cannot be caught, so the child gets no chance to tidy up. Whatever moment it strikes,
// the file must hold one of the two known contents in full.
TEST(WholeFileOnLinux, AKilledWriterLeavesTheOldOrTheNewFile)
{
    ScratchFolder dir("whole-file-kill");
    const std::string path = (dir.path() / "data").string();
    // The contents differ in length and in their bytes, so a cut or mixed file equals neither.
    const std::string small(46, 's');
    std::string large(100 * 1024, '\0');
    for (size_t i = 0; i < large.size(); ++i)
        large[i] = static_cast<char>('a' + i % 26);
    ASSERT_TRUE(WriteWholeFile(path, small));

    // The fixed seed repeats the same delays, up to 3 ms, but where a kill lands still depends on
    // scheduling.
    std::mt19937 random(17);
    std::uniform_int_distribution<int> micros(0, 3000);
    int changed = 0;
    for (int run = 0; run < 200; ++run) {
        const pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            // The loop has no end, so the child never returns into the test framework; only the
            // kill stops it.
            for (unsigned i = 0;; ++i)
                WriteWholeFile(path, i % 2 ? small : large);
        }
        std::this_thread::sleep_for(std::chrono::microseconds(micros(random)));
        kill(child, SIGKILL);
        int status = 0;
        // Waiting for the child's end means that nothing is writing when the file is read, and
        // leaves no zombie behind.
        waitpid(child, &status, 0);
        const std::optional<std::string> now = ReadWholeFile(path, 1 << 20);
        ASSERT_TRUE(now) << "run " << run;
        ASSERT_TRUE(*now == small || *now == large) << "run " << run << ": " << now->size() << " bytes";
        changed += *now == large;
    }
    // The writes did happen while the kills came.
    EXPECT_GT(changed, 0);
}

// On a full disk (a small tmpfs in a mount namespace of a child's own) the
// write fails with the system's reason and the old file stays whole.
TEST(WholeFileOnLinux, AFullDiskKeepsTheOldFile)
{
    if (geteuid() != 0)
        GTEST_SKIP() << "mounting a small file system needs root";
    ScratchFolder dir("whole-file-full");
    const std::string disk = (dir.path() / "disk").string();
    std::filesystem::create_directory(disk);
    // The child reports through its exit code, because a failed expectation recorded in its copy
    // of the process would not reach the parent.
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        // The mounts are made private before the tmpfs is added; where they are shared, it would
        // otherwise spread to the parent's namespace.
        if (unshare(CLONE_NEWNS) != 0 || mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0 ||
            mount("tmpfs", disk.c_str(), "tmpfs", 0, "size=64k") != 0)
            _exit(10);
        const std::string path = disk + "/data";
        const std::string old(46, 'o');
        if (!WriteWholeFile(path, old))
            _exit(11);
        {
            std::ofstream filler(disk + "/filler", std::ios::binary);
            const std::string block(4096, 'f');
            // Flushing after each block brings the full disk to light at once: the failed stream
            // then ends the loop.
            while (filler.write(block.data(), block.size()))
                filler.flush();
        }
        const FileWriteResult result = WriteWholeFile(path, std::string(100 * 1024, 'n'));
        if (result.ok || result.reason != std::system_category().message(ENOSPC))
            _exit(12);
        // A failed write must also leave no temporary file behind.
        if (ReadWholeFile(path, 1 << 20) != old || std::filesystem::exists(WholeFileTempPath(path)))
            _exit(13);
        _exit(0);
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0) << "10: no tmpfs, 11: first write, 12: full write not refused, 13: old file";
}

// A plain open of a FIFO for reading waits for a writer, and none comes here, so a reader that did
// this would hang the test.
TEST(WholeFileOnLinux, AFifoIsNoFileAndDoesNotWait)
{
    ScratchFolder dir("whole-file-fifo");
    const std::string path = (dir.path() / "data").string();
    ASSERT_EQ(mkfifo(path.c_str(), 0600), 0);
    EXPECT_FALSE(ReadWholeFile(path, 100));
    EXPECT_FALSE(ReadWholeFile("/dev/null", 100));
}

}  // namespace

// Whole-file writes under real conditions of Linux: a writer killed at
// random moments, and a FIFO in a settings file's place.
#include <gtest/gtest.h>

#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <random>
#include <thread>

#include "base/WholeFile.h"
#include "unit/common/TestSystem.h"

namespace {

// Each run forks a writer that swaps two contents without pause, kills it after a random delay and
// then reads the file. A result that equals neither content would mean that a half-finished write
// had become visible.
TEST(WholeFileKilled, AKilledWriterLeavesTheOldOrTheNewFile)
{
    ScratchFolder dir("whole-file-kill");
    const std::string path = (dir.path() / "data").string();
    const std::string small(46, 's');
    std::string large(100 * 1024, '\0');
    // The repeating alphabet fills 100 KiB, so a large write lasts longer than one of 46 bytes and
    // gives the kill more chance to land inside it.
    for (size_t i = 0; i < large.size(); ++i)
        large[i] = static_cast<char>('a' + i % 26);
    ASSERT_TRUE(WriteWholeFile(path, small));

    std::mt19937 random(17);
    std::uniform_int_distribution<int> micros(0, 3000);
    int changed = 0;
    for (int run = 0; run < 200; ++run) {
        const pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            // Even turns write the large content, so a new child's first write is the large one.
            for (unsigned i = 0;; ++i)
                WriteWholeFile(path, i % 2 ? small : large);
        }
        std::this_thread::sleep_for(std::chrono::microseconds(micros(random)));
        kill(child, SIGKILL);
        int status = 0;
        // The read must wait until the child is gone, or it could meet a write still under way.
        waitpid(child, &status, 0);
        const std::optional<std::string> now = ReadWholeFile(path, 1 << 20);
        ASSERT_TRUE(now) << "run " << run;
        ASSERT_TRUE(*now == small || *now == large) << "run " << run << ": " << now->size() << " bytes";
        changed += *now == large;
    }
    // The writes did happen while the kills came.
    EXPECT_GT(changed, 0);
}

TEST(WholeFileKilled, AFifoIsNoFileAndDoesNotWait)
{
    ScratchFolder dir("whole-file-fifo");
    const std::string path = (dir.path() / "data").string();
    ASSERT_EQ(mkfifo(path.c_str(), 0600), 0);
    EXPECT_FALSE(ReadWholeFile(path, 100));
    // /dev/null can be opened without waiting, but it is no regular file either.
    EXPECT_FALSE(ReadWholeFile("/dev/null", 100));
}

}  // namespace

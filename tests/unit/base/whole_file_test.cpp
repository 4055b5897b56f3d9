/*
 * Checks on real files in a scratch folder that a write either replaces the whole file or leaves
 * the old one alone. New content goes to a temporary file that is then renamed over the target,
 * and a hook asked at the steps of the write lets a test make one of them fail. Slurp reads the
 * results back without ReadWholeFile, so the writer is judged independently of the reader tested
 * further down.
 */
#include <gtest/gtest.h>

#include <cerrno>
#include <filesystem>
#include <fstream>

#include "base/WholeFile.h"
#include "unit/common/TestSystem.h"

namespace {

std::string Slurp(const std::filesystem::path& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

TEST(WholeFile, WritesAndReplacesWithNothingLeftBeside)
{
    ScratchFolder dir("whole-file");
    const std::string path = (dir.path() / "data").string();
    ASSERT_TRUE(WriteWholeFile(path, "first"));
    ASSERT_TRUE(WriteWholeFile(path, std::string("new\0bytes", 9)));
    EXPECT_EQ(Slurp(path), std::string("new\0bytes", 9));
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.path()), {}), 1);
}

// Whatever step fails, the old file stays as it was, the temporary file is
// gone and the failure says why.
TEST(WholeFile, AFailureAtAnyStepKeepsTheOldFile)
{
    const FileStep steps[] = {FileStep::Create, FileStep::Write, FileStep::Flush, FileStep::Close,
                              FileStep::Rename};
    for (FileStep failing : steps) {
        SCOPED_TRACE(static_cast<int>(failing));
        ScratchFolder dir("whole-file");
        const std::string path = (dir.path() / "data").string();
        // Old and new content differ in length as well as in letters, so a partly overwritten file
        // cannot pass for the old one.
        const std::string old(46, 'o');
        ASSERT_TRUE(WriteWholeFile(path, old));
        std::vector<FileStep> asked;
        // The hook returns 0 to let a step go ahead or an errno value to make it fail. Here the
        // chosen step reports a full disk, and the system's text for that must come back as the
        // reason.
        const FileWriteResult result = WriteWholeFile(path, std::string(100000, 'n'), [&](FileStep step) {
            asked.push_back(step);
            return step == failing ? ENOSPC : 0;
        });
        EXPECT_FALSE(result.ok);
        EXPECT_EQ(result.reason, std::system_category().message(ENOSPC));
        // The failing step is the last one asked about: after a failed Flush, for example, the
        // hook is not asked for Close or Rename.
        EXPECT_EQ(asked.back(), failing);
        EXPECT_EQ(Slurp(path), old);
        EXPECT_FALSE(std::filesystem::exists(WholeFileTempPath(path)));
    }
}

TEST(WholeFile, AFolderThatIsNotThereIsSaid)
{
    ScratchFolder dir("whole-file");
    const FileWriteResult result = WriteWholeFile((dir.path() / "none" / "data").string(), "x");
    EXPECT_FALSE(result.ok);
    EXPECT_FALSE(result.reason.empty());
}

TEST(WholeFile, ReadsOnlyRegularFiles)
{
    ScratchFolder dir("whole-file");
    const std::string path = (dir.path() / "data").string();
    ASSERT_TRUE(WriteWholeFile(path, "0123456789"));
    // The limit cuts the content rather than refusing the file: 4 of the 10 bytes come back.
    EXPECT_EQ(ReadWholeFile(path, 4), "0123");
    EXPECT_EQ(ReadWholeFile(path, 100), "0123456789");
    EXPECT_FALSE(ReadWholeFile(dir.path().string(), 100));
    EXPECT_FALSE(ReadWholeFile((dir.path() / "absent").string(), 100));
    EXPECT_TRUE(FolderIsWritable(dir.path().string()));
    EXPECT_FALSE(FolderIsWritable((dir.path() / "absent").string()));
}

}  // namespace

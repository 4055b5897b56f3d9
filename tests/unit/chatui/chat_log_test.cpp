#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "chatui/ChatLog.h"
#include "unit/common/TestSystem.h"

namespace {

std::string ReadFileText(const std::filesystem::path& p)
{
    std::ifstream in(p, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// Holds the time zone at UTC so that local dates are the same on every machine; at 14:03 UTC, a
// zone ten hours ahead would already show 22 December.
class UtcTime : public ::testing::Test {
protected:
    // 21 Dec 2024 14:03:09 UTC
    static constexpr std::time_t kWhen = 1734789789;

private:
    ScopedEnvironment utc_{"TZ", "UTC"};
};

TEST_F(UtcTime, LogDate)
{
    EXPECT_EQ(ChatLogDate(kWhen), "21/12/2024 ");
    EXPECT_EQ(ChatLogDate(kWhen - 86400 * 20), "01/12/2024 ");
}

TEST(ChatLogText, DatesEveryLineStart)
{
    // A line start is exactly CR, LF and an open bracket. It becomes LF, bracket and date, losing
    // the CR. CR LF without the bracket stays as it is, and a bracket at the very end still gets
    // its date.
    const std::string date = "21/12/2024 ";
    const struct {
        std::string in, out;
    } cases[] = {
        {"\r\n[14:03:09] <ann> hi", "\n[21/12/2024 14:03:09] <ann> hi"},
        {"continued", "continued"},
        {"\r\n[1] a\r\n[2] b", "\n[21/12/2024 1] a\n[21/12/2024 2] b"},
        {"\r\nno bracket", "\r\nno bracket"},
        {"x\r\n[", "x\n[21/12/2024 "},
        {"", ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ChatLogText(c.in, date), c.out) << c.in;
}

TEST(ChatLogFileName, StaysInsideTheFolder)
{
    const struct {
        std::string name, file;
    } cases[] = {
        {"#test", "#test.txt"},
        {"ann", "ann.txt"},
        {"a\\b|c", "a_b_c.txt"},
        {"../../etc/passwd", ".._.._etc_passwd.txt"},
        {"x:*?\"<>/", "x_______.txt"},
        {"", "_.txt"},
        {".", "_.txt"},
        {"..", "__.txt"},
        {"...", "....txt"},
        {std::string("a\0b", 3), "a_b.txt"},
        {"Ann", "Ann.txt"},
        // Names Windows opens as devices, in any case, with or without an
        // extension; names that only look alike keep theirs.
        {"CON", "CON_.txt"},
        {"nul", "nul_.txt"},
        {"Aux.log", "Aux_.log.txt"},
        {"prn .x", "prn _.x.txt"},
        {"COM1", "COM1_.txt"},
        {"lpt9.tar.gz", "lpt9_.tar.gz.txt"},
        {"COM0", "COM0.txt"},
        {"LPT10", "LPT10.txt"},
        {"CONSOLE", "CONSOLE.txt"},
        {"#nul", "#nul.txt"},
        {"nulx.txt", "nulx.txt.txt"},
    };
    for (const auto& c : cases) {
        const std::string file = ChatLogFileName(c.name);
        EXPECT_EQ(file, c.file) << c.name;
        EXPECT_EQ(std::filesystem::path(file).filename().string(), file);
    }
}

// A name longer than a file name may be is cut, at a whole character, and
// stays told apart from other long names that begin alike.
TEST(ChatLogFileName, LongNamesAreCutAndKeptApart)
{
    const std::string channel = "#" + std::string(299, 'c');
    const std::string other = "#" + std::string(298, 'c') + "d";
    const std::string file = ChatLogFileName(channel);
    EXPECT_EQ(file.size(), kMaxChatLogFileName);
    EXPECT_EQ(file.substr(0, 200), channel.substr(0, 200));
    EXPECT_NE(file, ChatLogFileName(other));
    EXPECT_EQ(file, ChatLogFileName(channel)) << "the same name, the same file";
    EXPECT_EQ(ChatLogFileName(std::string(251, 'x')), std::string(251, 'x') + ".txt") << "what fits stays";
    std::string wide;
    while (wide.size() < 300)
        wide += "\xC3\xA9";  // é
    const std::string cut = ChatLogFileName(wide);
    EXPECT_LE(cut.size(), kMaxChatLogFileName);
    EXPECT_EQ(cut.find('~') % 2, 0u) << "not inside a character";

    const ScratchFolder scratch("chatlog-long");
    ChatLogFiles files(scratch.path().string());
    files.Append(channel, "kept", 0);
    files.CloseAll();
    EXPECT_EQ(ReadFileText(scratch.path() / file), "kept");
}

TEST_F(UtcTime, AppendsPiecesToOneFilePerName)
{
    const ScratchFolder scratch("chatlog-test");
    const auto& dir = scratch.path();
    const std::string folder = (dir / "chatlogs").string();

    LogChatTextAt(folder, "#test", "\r\n[14:03:09] You are now talking in #test.", kWhen);
    LogChatTextAt(folder, "#test", "\r\n[14:03:10] <ann> ", kWhen);
    // Has no line start, so it continues the line opened by the piece before.
    LogChatTextAt(folder, "#test", "hi", kWhen);
    LogChatTextAt(folder, "a|b", "\r\n[14:03:11] x", kWhen);

    std::stringstream got;
    got << std::ifstream(folder + "/#test.txt", std::ios::binary).rdbuf();
    EXPECT_EQ(got.str(),
              "\n[21/12/2024 14:03:09] You are now talking in #test."
              "\n[21/12/2024 14:03:10] <ann> hi");
    EXPECT_TRUE(std::filesystem::exists(folder + "/a_b.txt"));

    // A folder that cannot be made is a silent failure.
    std::ofstream(dir / "blocker") << "file";
    // A plain file stands where a parent folder is needed, so chatlogs cannot be created.
    LogChatTextAt((dir / "blocker" / "chatlogs").string(), "#x", "text", kWhen);
    EXPECT_FALSE(std::filesystem::exists(dir / "blocker" / "chatlogs"));
}

// A file that is missing or cannot be opened reads as an empty string, the same as an empty file.
std::string ReadFile(const std::filesystem::path& p)
{
    std::ifstream in(p, std::ios::binary);
    std::stringstream got;
    got << in.rdbuf();
    return got.str();
}

class LogFolder : public UtcTime {
protected:
    void SetUp() override
    {
        UtcTime::SetUp();
        // The process id keeps test processes running at the same time apart; remove_all clears
        // what an earlier run with the same id may have left.
        dir_ = std::filesystem::temp_directory_path() / ("chatlog-files-" + std::to_string(::getpid()));
        std::filesystem::remove_all(dir_);
        std::filesystem::create_directories(dir_);
    }
    void TearDown() override
    {
        std::filesystem::remove_all(dir_);
        UtcTime::TearDown();
    }
    std::filesystem::path dir_;
};

// Files kept open write exactly what one open, append and close per piece
// writes: every piece, in order, for names that share a file and for more
// names than may be open at once.
TEST_F(LogFolder, OpenFilesWriteWhatOnePieceAtATimeWrites)
{
    const std::string kept = (dir_ / "kept").string(), single = (dir_ / "single").string();
    std::vector<std::pair<std::string, std::string>> pieces;
    const char* names[] = {"#a", "#b", "a|b", "a\\b", "peer", "#c", "..", "#d"};
    for (int i = 0; i < 400; ++i) {
        // Jumps between names but sometimes repeats one: i = 0 to 4 gives 0, 7, 6, 6, 5. With
        // seven files and at most three open, files have to be closed and reopened along the way.
        const std::string name = names[(i * 7 + i / 3) % 8];
        pieces.emplace_back(name, "\r\n[14:03:" + std::to_string(i % 60) + "] <n" + std::to_string(i) + "> ");
        pieces.emplace_back(name, "piece " + std::to_string(i) + (i % 5 ? "" : "\r\n[x] two lines in one"));
    }
    {
        // The enclosing block ends this object's life before the files are read, so whatever it
        // still holds must be written by then.
        ChatLogFiles files(kept, 3);
        for (size_t i = 0; i < pieces.size(); ++i) {
            // Each piece is ten minutes later than the last, so piece 60 falls after midnight and
            // the 800 pieces span more than five days.
            files.Append(pieces[i].first, pieces[i].second, kWhen + static_cast<std::time_t>(i) * 600);
            EXPECT_LE(files.OpenCount(), 3u);
            if (i % 97 == 0)
                files.Flush();
        }
    }
    for (size_t i = 0; i < pieces.size(); ++i)
        LogChatTextAt(single, pieces[i].first, pieces[i].second, kWhen + static_cast<std::time_t>(i) * 600);

    size_t compared = 0;
    for (const auto& entry : std::filesystem::directory_iterator(single)) {
        const std::string keptText = ReadFile(std::filesystem::path(kept) / entry.path().filename());
        EXPECT_EQ(keptText, ReadFile(entry.path())) << entry.path().filename();
        // Guards against two empty strings comparing equal.
        EXPECT_NE(keptText.find("] <n"), std::string::npos);
        ++compared;
    }
    EXPECT_EQ(compared, 7u);  // "a|b" and "a\\b" share one file
    EXPECT_NE(ReadFile(std::filesystem::path(kept) / "a_b.txt").find("\n[22/12/2024 "), std::string::npos);
}

// A channel spelled in another case (as typed, then as the server spells
// it) keeps the file it already has.
TEST_F(LogFolder, OneFilePerChannelWhateverTheCase)
{
    const std::string folder = (dir_ / "chatlogs").string();
    std::filesystem::create_directories(folder);
    std::ofstream(folder + "/#Vandor.txt", std::ios::binary) << "old";
    {
        ChatLogFiles files(folder);
        files.Append("#VANDOR", "|typed", kWhen);
        files.Append("#vandor", "|server", kWhen);
        files.Append("[x]", "|a", kWhen);
        files.Append("{X}", "|b", kWhen);
    }
    LogChatTextAt(folder, "#VanDor", "|later", kWhen);
    size_t count = 0;
    for ([[maybe_unused]] const auto& entry : std::filesystem::directory_iterator(folder))
        ++count;
    EXPECT_EQ(count, 2u);
    EXPECT_EQ(ReadFile(folder + "/#Vandor.txt"), "old|typed|server|later");
    EXPECT_EQ(ReadFile(folder + "/[x].txt"), "|a|b");
}

TEST_F(LogFolder, FlushWritesOutAndCloseAllCloses)
{
    const std::string folder = (dir_ / "chatlogs").string();
    ChatLogFiles files(folder);
    files.Append("#test", "\r\n[14:03:09] <ann> ", kWhen);
    files.Append("#test", "hi", kWhen);
    files.Flush();
    EXPECT_EQ(ReadFile(folder + "/#test.txt"), "\n[21/12/2024 14:03:09] <ann> hi");
    // Another writer of the same file keeps its place between our pieces.
    std::ofstream(folder + "/#test.txt", std::ios::app | std::ios::binary) << "|other|";
    files.Append("#test", "\r\n[14:03:10] later", kWhen);
    files.CloseAll();
    EXPECT_EQ(files.OpenCount(), 0u);
    EXPECT_EQ(ReadFile(folder + "/#test.txt"), "\n[21/12/2024 14:03:09] <ann> hi|other|\n[21/12/2024 14:03:10] later");
}

// A log folder or file taken away while open: the pieces after the next
// flush go to what the path names then, or nowhere, silently.
TEST_F(LogFolder, FollowsThePathAfterAFlush)
{
    namespace fs = std::filesystem;
    const fs::path folder = dir_ / "chatlogs";
    ChatLogFiles files(folder.string());
    files.Append("#x", "one", kWhen);
    files.Flush();

    fs::remove(folder / "#x.txt");
    files.Flush();
    files.Append("#x", "two", kWhen);
    files.Flush();
    EXPECT_EQ(ReadFile(folder / "#x.txt"), "two");

    // Taken away between two flushes: the first piece after the flush
    // finds the path anew, as opening for each piece would.
    files.Append("#y", "gone", kWhen);
    files.Flush();
    fs::remove(folder / "#y.txt");
    files.Append("#y", "after", kWhen);
    files.Flush();
    EXPECT_EQ(ReadFile(folder / "#y.txt"), "after");
    fs::remove(folder / "#y.txt");

    fs::rename(folder, dir_ / "moved");
    std::ofstream(folder) << "a file where the folder was";
    files.Flush();
    EXPECT_EQ(files.OpenCount(), 0u);
    files.Append("#x", "lost", kWhen);
    files.Append("#y", "lost", kWhen);
    EXPECT_EQ(files.OpenCount(), 0u);
    EXPECT_EQ(ReadFile(folder), "a file where the folder was");
    EXPECT_EQ(ReadFile(dir_ / "moved" / "#x.txt"), "two");

    // A file that did not open is tried again after the next flush.
    fs::remove(folder);
    files.Append("#x", "dropped until the next flush", kWhen);
    EXPECT_FALSE(fs::exists(folder));
    files.Flush();
    files.Append("#x", "three", kWhen);
    files.CloseAll();
    EXPECT_EQ(ReadFile(folder / "#x.txt"), "three");
}

// The loop's write-out: every call writes the buffered bytes out, but looks
// at the paths at most once a second, so that a busy channel costs no file
// system look-up per line; a file taken away is followed a second later.
TEST_F(LogFolder, WriteOutLooksAtPathsOnceASecond)
{
#ifdef _WIN32
    GTEST_SKIP() << "Windows: a file that is open cannot be removed";
#endif
    namespace fs = std::filesystem;
    const fs::path folder = dir_ / "chatlogs";
    ChatLogFiles files(folder.string());
    files.Append("#x", "one", kWhen);
    files.WriteOut(100.0);
    files.Append("#x", " more", kWhen);  // the first piece after a look at the paths
    files.WriteOut(100.2);
    EXPECT_EQ(ReadFile(folder / "#x.txt"), "one more");

    fs::remove(folder / "#x.txt");
    files.Append("#x", "two", kWhen);  // still to the file that was removed
    files.WriteOut(100.9);
    EXPECT_FALSE(fs::exists(folder / "#x.txt"));
    EXPECT_EQ(files.OpenCount(), 1u);

    files.WriteOut(101.0);
    EXPECT_EQ(files.OpenCount(), 0u);
    files.Append("#x", "three", kWhen);
    files.WriteOut(101.2);
    EXPECT_EQ(ReadFile(folder / "#x.txt"), "three");
}

}  // namespace

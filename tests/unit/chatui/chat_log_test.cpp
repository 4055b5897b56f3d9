#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "chatui/ChatLog.h"
#include "unit/common/TestSystem.h"

namespace {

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
    };
    for (const auto& c : cases) {
        const std::string file = ChatLogFileName(c.name);
        EXPECT_EQ(file, c.file) << c.name;
        EXPECT_EQ(std::filesystem::path(file).filename().string(), file);
    }
}

TEST_F(UtcTime, AppendsPiecesToOneFilePerName)
{
    const ScratchFolder scratch("chatlog-test");
    const auto& dir = scratch.path();
    const std::string folder = (dir / "chatlogs").string();

    LogChatTextAt(folder, "#test", "\r\n[14:03:09] You are now talking in #test.", kWhen);
    LogChatTextAt(folder, "#test", "\r\n[14:03:10] <ann> ", kWhen);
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
    LogChatTextAt((dir / "blocker" / "chatlogs").string(), "#x", "text", kWhen);
    EXPECT_FALSE(std::filesystem::exists(dir / "blocker" / "chatlogs"));
}

}  // namespace

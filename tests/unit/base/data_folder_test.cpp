/*
 * Checks which folder the program's files are written to and read from, and when the user is told
 * about it. The first test passes in whether the working folder is writable and which files exist,
 * so it needs no real folders. The second sets environment variables and checks the user folder
 * that follows from them.
 */
#include <gtest/gtest.h>

#include <set>

#include "base/DataFolder.h"
#include "base/UserDataFolder.h"
#include "unit/common/TestSystem.h"

namespace {

// Which folder holds the files, and where each file is read from, by what
// can be written and what is there.
TEST(DataFolderRule, WorkingFolderWhileWritableElseTheUserFolder)
{
    struct Case {
        bool workingWritable;
        const char* userFolder;
        std::set<std::string> present;
        const char* writes;
        const char* reads;
        bool said;
    } cases[] = {
        {true, "/home/u/.local/share/quenlo", {"f", "/home/u/.local/share/quenlo/f"}, "f", "f", false},
        {true, "/home/u/.local/share/quenlo", {}, "f", "f", false},
        {false, "/d", {}, "/d/f", "/d/f", true},
        {false, "/d", {"f"}, "/d/f", "f", true},
        {false, "/d", {"/d/f"}, "/d/f", "/d/f", true},
        {false, "/d", {"f", "/d/f"}, "/d/f", "/d/f", true},
        // No user folder to go to: the working folder, as before.
        {false, "", {"f"}, "f", "f", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.userFolder) + (c.workingWritable ? " writable" : " read-only"));
        const DataFolder data = ChooseDataFolder(c.workingWritable, "/opt/q", c.userFolder);
        EXPECT_EQ(data.PathOf("f"), c.writes);
        // The callback answers from the row's set. In a read-only working folder that holds "f",
        // reading gives "f" while writing goes to "/d/f"; once "/d/f" is there as well, it is read
        // first.
        EXPECT_EQ(data.ReadPathOf("f", [&](const std::string& p) { return c.present.count(p) > 0; }), c.reads);
        const std::string notice = DataFolderNotice(data);
        EXPECT_EQ(!notice.empty(), c.said);
        if (c.said) {
            EXPECT_NE(notice.find(c.userFolder), std::string::npos) << notice;
            EXPECT_NE(notice.find("/opt/q cannot be written"), std::string::npos) << notice;
        }
    }
}

#ifndef _WIN32
// XDG_DATA_HOME counts only when it is an absolute path; otherwise the folder is built from HOME.
// With neither set the result is empty, which the rule above takes as having no user folder.
TEST(DataFolderRule, TheUserFolderFollowsTheBaseDirectoryRules)
{
    struct Case {
        std::optional<std::string> dataHome, home;
        const char* folder;
    } cases[] = {
        {"/x/data", "/home/u", "/x/data/quenlo"},
        {"relative", "/home/u", "/home/u/.local/share/quenlo"},
        {"", "/home/u", "/home/u/.local/share/quenlo"},
        {std::nullopt, "/home/u", "/home/u/.local/share/quenlo"},
        {std::nullopt, std::nullopt, ""},
    };
    for (const Case& c : cases) {
        ScopedEnvironment dataHome("XDG_DATA_HOME", c.dataHome);
        ScopedEnvironment home("HOME", c.home);
        EXPECT_EQ(UserDataFolder(), c.folder) << c.dataHome.value_or("(unset)");
    }
}
#endif

}  // namespace

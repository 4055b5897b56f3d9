// JoinGame against fake game programs: shell scripts that write down their
// arguments, working directory and WINEPREFIX, so that each test can read
// back exactly what the game would have been given.
#include <gtest/gtest.h>
#include <wx/modalhook.h>
#include <wx/msgdlg.h>
#include <wx/testing.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <optional>

#include <stdlib.h>
#include <sys/stat.h>

#include "GuiTestUtil.h"
#include "base/UserSettings.h"
#include "launch/GameLauncher.h"
#include "tests/unit/launch/LaunchSettings.h"

namespace fs = std::filesystem;

namespace {

using Words = std::vector<std::string>;

// Text and caption are copied out as UTF-8, so they outlive the dialog. The parent is a borrowed
// pointer, good only for a comparison with null.
struct ShownMessage {
    std::string text, caption;
    long style;
    wxWindow* parent;
};

// Answers every modal dialog with OK instead of showing it, and writes down
// the message boxes. It is the last hook asked, so a wxTEST_DIALOG in a test
// sees a dialog first; an unexpected dialog can never block the test.
class MessageRecorder : public wxModalDialogHook {
public:
    // wx asks the hook registered last first. The fixture builds this one before the test body
    // runs, so a hook made by wxTEST_DIALOG comes ahead of it.
    MessageRecorder() { Register(); }
    ~MessageRecorder() override { Unregister(); }
    std::vector<ShownMessage> shown;

protected:
    int Enter(wxDialog* dlg) override
    {
        // A dialog of another kind still adds an entry, so a test that expects no message, or
        // exactly one with a given text, fails on it.
        if (auto* m = dynamic_cast<wxMessageDialog*>(dlg))
            shown.push_back({m->GetMessage().utf8_string(), m->GetCaption().utf8_string(),
                             m->GetMessageDialogStyle(), m->GetParent()});
        else
            shown.push_back({"(not a message box)", "", 0, nullptr});
        // Any result but wxID_NONE makes ShowModal return it at once, without opening the dialog.
        return wxID_OK;
    }
    void Exit(wxDialog*) override {}
};

// What a fake program wrote: its own name, its working directory, the value
// of WINEPREFIX, then its arguments.
struct Record {
    // winePrefix is empty both when the variable was unset and when it was set to nothing; the
    // script writes the two alike.
    std::string program, cwd, winePrefix;
    Words args;
};

// No value removes the variable, which is not the same as setting it to an empty string. With
// GetEnv this restores either state exactly.
void SetEnv(const char* name, const std::optional<std::string>& value)
{
    if (value)
        ::setenv(name, value->c_str(), 1);
    else
        ::unsetenv(name);
}

// The value is copied because a later setenv may invalidate the pointer getenv returned.
std::optional<std::string> GetEnv(const char* name)
{
    const char* v = std::getenv(name);
    return v ? std::optional<std::string>(v) : std::nullopt;
}

// A test puts programs below root_, calls Join, then reads the result with WaitForRecord. The
// environment variables belong to the whole process, so started programs inherit them and TearDown
// must put them back.
class LaunchJoin : public ::testing::Test {
protected:
    void SetUp() override
    {
        // mkdtemp replaces the six X characters in place, so it needs a writable string.
        std::string tmpl = (fs::temp_directory_path() / "launch-join-XXXXXX").string();
        // The script reports its folder with pwd -P, which resolves symbolic links. Without
        // canonical, a temporary folder reached through a link would make the cwd comparisons
        // fail.
        root_ = fs::canonical(mkdtemp(tmpl.data()));
        record_ = root_ / "record";
        oldPrefix_ = GetEnv("WINEPREFIX");
        oldPath_ = GetEnv("PATH");
        oldHome_ = GetEnv("HOME");
        // No test may find the machine's own prefix or wine: PATH holds only
        // the test's own folder, where a test puts the fake wine it means.
        ::setenv("HOME", (root_ / "home").c_str(), 1);
        ::unsetenv("WINEPREFIX");
        fs::create_directories(root_ / "bin");
        ::setenv("PATH", (root_ / "bin").c_str(), 1);
    }
    void TearDown() override
    {
        SetEnv("WINEPREFIX", oldPrefix_);
        SetEnv("PATH", oldPath_);
        SetEnv("HOME", oldHome_);
        // With an error code, a failed removal does not throw out of TearDown.
        std::error_code ec;
        fs::remove_all(root_, ec);
    }

    // A program that writes its record and then exits.
    fs::path FakeProgram(const fs::path& rel)
    {
        fs::path p = root_ / rel;
        fs::create_directories(p.parent_path());
        // The script sets its own PATH because the inherited one lacks basename and mv. Each field
        // ends in a zero byte, so spaces, quotes and empty arguments survive. The record is
        // written under another name and then renamed, so a waiting test never reads half of it.
        // The temporary stream closes at the end of this statement; Linux refuses to execute a
        // file still open for writing.
        std::ofstream(p) << "#!/bin/sh\n"
                            "PATH=/usr/bin:/bin\n"
                            "rec='" << record_.string() << "'\n"
                            "{ printf '%s\\0' \"$(basename \"$0\")\" \"$(pwd -P)\" \"${WINEPREFIX-}\"\n"
                            "  for a in \"$@\"; do printf '%s\\0' \"$a\"; done; } > \"$rec.tmp\" && mv \"$rec.tmp\" \"$rec\"\n";
        ::chmod(p.c_str(), 0755);
        return p;
    }
    fs::path WindowsProgram(const fs::path& rel)
    {
        fs::path p = root_ / rel;
        fs::create_directories(p.parent_path());
        // The length is given because the text contains zero bytes: built from the bare literal,
        // the string would stop after 3 bytes instead of 8. The mode set below has no execute bit,
        // so the file cannot be started directly.
        std::ofstream(p, std::ios::binary) << std::string("MZ\x90\x00\x03\x00\x00\x00", 8);
        ::chmod(p.c_str(), 0644);
        return p;
    }
    // A Wine prefix whose registry records `destDir` (if any) as the install folder.
    fs::path Prefix(const std::optional<std::string>& destDirLine)
    {
        // The argument is the whole registry line, value name and type included, so tests can vary
        // both. In the file each backslash is doubled, and C++ doubles it again: four in the
        // source are two in the file and one in the path.
        fs::path pfx = root_ / "pfx";
        fs::create_directories(pfx / "drive_c" / "Games" / "Vandor");
        fs::create_directories(pfx / "dosdevices");
        // The link target is relative to dosdevices, so it leads to pfx/drive_c.
        fs::create_directory_symlink("../drive_c", pfx / "dosdevices" / "c:");
        std::ofstream reg(pfx / "user.reg", std::ios::binary);
        reg << "WINE REGISTRY Version 2\n;; All keys relative to \\\\User\\\\S-1-5-21-0-0-0-1000\n\n#arch=win64\n\n"
               "[Software\\\\Microsoft\\\\Windows\\\\CurrentVersion] 1699990000\n#time=1d9f0000000000\n"
               "\"Foo\"=\"bar\"\n\n"
               "[Software\\\\Farrowind\\\\Vandor] 1700000000\n#time=1da0b7c6f1c2a40\n";
        // The game's key is written last, so this line falls under it. Without a line the key
        // exists but has no DestDir.
        if (destDirLine)
            reg << *destDirLine << "\n";
        ::setenv("WINEPREFIX", pfx.c_str(), 1);
        return pfx;
    }

    // Empties the test's folder and forgets its prefix, for the next case
    // of a table.
    void ResetRoot()
    {
        // The record lies in this folder too, so one case's record cannot be taken for the next
        // one's. PATH still names bin, which is therefore made again.
        for (const auto& entry : fs::directory_iterator(root_))
            fs::remove_all(entry.path());
        fs::create_directories(root_ / "bin");
        ::unsetenv("WINEPREFIX");
    }

    // Gives nothing if no record appears within 10 seconds or if it has fewer than the three fixed
    // fields.
    std::optional<Record> WaitForRecord()
    {
        if (!guitest::WaitFor([&] { return fs::exists(record_); }, 10000))
            return std::nullopt;
        std::ifstream in(record_, std::ios::binary);
        std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        Words fields;
        size_t start = 0;
        // Empty fields are kept: "wine", "/g", "" and "-x", each followed by a zero byte, give
        // four fields, the third an empty prefix and the fourth the only argument.
        for (size_t nul; (nul = bytes.find('\0', start)) != std::string::npos; start = nul + 1)
            fields.push_back(bytes.substr(start, nul - start));
        if (fields.size() < 3)
            return std::nullopt;
        return Record{fields[0], fields[1], fields[2], Words(fields.begin() + 3, fields.end())};
    }

    // Runs JoinGame and checks it left the working directory where it was.
    void Join(const UserSettings& s, const std::string& address = "127.0.0.2", const std::string& port = "19711")
    {
        auto before = fs::current_path();
        JoinGame(address, port, s);
        EXPECT_EQ(fs::current_path(), before);
    }

    void ExpectOneError(const std::string& text)
    {
        // ASSERT leaves only this helper, before shown[0] could be read from an empty list; the
        // calling test goes on.
        ASSERT_EQ(recorder_.shown.size(), 1u);
        EXPECT_EQ(recorder_.shown[0].text, text);
        EXPECT_EQ(recorder_.shown[0].caption, "Error");
        // The style is a set of flags, so single bits are tested and others may be present.
        EXPECT_TRUE(recorder_.shown[0].style & wxICON_EXCLAMATION);
        EXPECT_TRUE(recorder_.shown[0].style & wxOK);
        EXPECT_EQ(recorder_.shown[0].parent, nullptr);
    }

    guitest::TempWorkDir workDir_;
    MessageRecorder recorder_;
    fs::path root_, record_;
    std::optional<std::string> oldPrefix_, oldPath_, oldHome_;
};

TEST_F(LaunchJoin, ConfiguredPathSplitsTheBareName)
{
    FakeProgram("game/Vandor.exe");
    // With a configured folder the name is not quoted, so "Big Bob" arrives as two arguments,
    // while the quotes in the parameters keep "Frost Hollow" as one.
    Join(LaunchSettings(false, "Big Bob", (root_ / "game").string(), "-windowed +map \"Frost Hollow\""));
    auto r = WaitForRecord();
    ASSERT_TRUE(r);
    EXPECT_EQ(r->program, "Vandor.exe");
    EXPECT_EQ(r->cwd, (root_ / "game").string());
    EXPECT_EQ(r->args, (Words{"-join", "127.0.0.2", "-name", "Big", "Bob", "-port", "19711", "-windowed", "+map",
                              "Frost Hollow"}));
    EXPECT_TRUE(recorder_.shown.empty());
}

TEST_F(LaunchJoin, EmptyParametersAddNoArgument)
{
    FakeProgram("game/Vandor.exe");
    Join(LaunchSettings(false, "Bob", (root_ / "game").string(), ""), "10.20.30.40", "7777");
    auto r = WaitForRecord();
    ASSERT_TRUE(r);
    EXPECT_EQ(r->args, (Words{"-join", "10.20.30.40", "-name", "Bob", "-port", "7777"}));
}

TEST_F(LaunchJoin, BytesAndNetworkTextReachTheGameUnchanged)
{
    FakeProgram("game/Vandor.exe");
    // \xE9 and \xF4 are single bytes that are not valid UTF-8 here, so a conversion on the way
    // would change them. Address and port stay one argument each despite spaces and quotes; the
    // parameters split at spaces, but no shell expands them.
    Join(LaunchSettings(false, "J\xE9r\xF4me", (root_ / "game").string(), "$HOME `id` *"), "1.2.3.4; rm -rf /",
         "1 \"2\"");
    auto r = WaitForRecord();
    ASSERT_TRUE(r);
    EXPECT_EQ(r->args, (Words{"-join", "1.2.3.4; rm -rf /", "-name", "J\xE9r\xF4me", "-port", "1 \"2\"", "$HOME",
                              "`id`", "*"}));
}

TEST_F(LaunchJoin, AutomaticPathReadsTheWineRegistry)
{
    Prefix("\"DestDir\"=\"C:\\\\Games\\\\Vandor\\\\\"");
    FakeProgram("pfx/drive_c/Games/Vandor/Vandor.exe");
    // The configured folder does not exist, so the game can start only from the recorded one. In
    // this mode the name stays one argument.
    Join(LaunchSettings(true, "Big Bob", (root_ / "elsewhere").string(), ""));
    auto r = WaitForRecord();
    ASSERT_TRUE(r);
    EXPECT_EQ(r->cwd, (root_ / "pfx/drive_c/Games/Vandor").string());
    EXPECT_EQ(r->args, (Words{"-join", "127.0.0.2", "-name", "Big Bob", "-port", "19711"}));
    EXPECT_TRUE(recorder_.shown.empty());
}

TEST_F(LaunchJoin, WindowsProgramRunsUnderWineInItsPrefix)
{
    // The value name, its type and the case of the folders all differ from the plain form. The
    // variable must become C:, and games\VANDOR must match Games/Vandor on disk, whose spelling
    // the working directory then shows.
    auto pfx = Prefix("\"destdir\"=str(2):\"%QUENLO_TEST_DRIVE%\\\\games\\\\VANDOR\"");
    ::setenv("QUENLO_TEST_DRIVE", "C:", 1);
    WindowsProgram("pfx/drive_c/Games/Vandor/Vandor.exe");
    FakeProgram("bin/wine");
    Join(LaunchSettings(true, "Big Bob", "", "-x"));
    ::unsetenv("QUENLO_TEST_DRIVE");
    auto r = WaitForRecord();
    ASSERT_TRUE(r);
    EXPECT_EQ(r->program, "wine");
    EXPECT_EQ(r->winePrefix, pfx.string());
    EXPECT_EQ(r->cwd, (root_ / "pfx/drive_c/Games/Vandor").string());
    // Wine gets the bare program name first, which works because it starts in the game's folder.
    EXPECT_EQ(r->args, (Words{"Vandor.exe", "-join", "127.0.0.2", "-name", "Big Bob", "-port", "19711", "-x"}));
}

// Every way a join ends without a game: the one message it shows, or none.
TEST_F(LaunchJoin, StopsWithTheRightMessage)
{
    const std::string game = (root_ / "game").string();
    const struct {
        const char* what;
        // Runs inside the loop after ResetRoot, not while the table is built; files made earlier
        // would be deleted.
        std::function<void()> arrange;
        UserSettings settings;
        const char* message;  // nullptr: no message at all
    } cases[] = {
        {"folder without the program", [&] { fs::create_directories(root_ / "game"); },
         LaunchSettings(false, "Bob", game, ""), "Vandor.exe not found."},
        {"program with a bad interpreter line",
         [&] {
             fs::create_directories(root_ / "game");
             // The file exists and is executable, but the system cannot start it; the message is
             // the same as for a missing file.
             std::ofstream(root_ / "game/Vandor.exe") << "#!/nonexistent/interpreter\n";
             ::chmod((root_ / "game/Vandor.exe").c_str(), 0755);
         },
         LaunchSettings(false, "Bob", game, ""), "Vandor.exe not found."},
        {"Windows program, no wine on PATH", [&] { WindowsProgram("game/Vandor.exe"); },
         LaunchSettings(false, "Bob", game, ""), "Vandor.exe not found."},
        {"recorded folder without the program", [&] { Prefix("\"DestDir\"=\"C:\\\\Games\\\\Vandor\""); },
         LaunchSettings(true, "Bob", "", ""), "Vandor.exe not found."},
        {"key without DestDir reads as no folder",
         [&] {
             // The program is in its usual place, yet it is not found: a key without DestDir gives
             // an empty folder, and neither that place nor the configured folder is tried instead.
             Prefix(std::nullopt);
             FakeProgram("pfx/drive_c/Games/Vandor/Vandor.exe");
         },
         LaunchSettings(true, "Bob", game, ""), "Vandor.exe not found."},
        {"key without DestDir, empty nickname", [&] { Prefix(std::nullopt); }, LaunchSettings(true, "", "", ""),
         "No name specified."},
        {"automatic path needs a nickname",
         [&] {
             // Everything needed to start is present, so only the empty nickname can stop this
             // join.
             Prefix("\"DestDir\"=\"C:\\\\Games\\\\Vandor\"");
             FakeProgram("pfx/drive_c/Games/Vandor/Vandor.exe");
         },
         LaunchSettings(true, "", "", ""), "No name specified."},
        {"no prefix: no record, where to set the folder", [&] { FakeProgram("game/Vandor.exe"); },
         LaunchSettings(true, "Bob", game, ""), "Vandor was not found: set its folder in File > Options"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        ResetRoot();
        c.arrange();
        // Clearing before each join lets ExpectOneError count this case's messages alone.
        recorder_.shown.clear();
        Join(c.settings);
        if (c.message)
            ExpectOneError(c.message);
        else
            EXPECT_TRUE(recorder_.shown.empty());
        EXPECT_FALSE(fs::exists(record_)) << "no program ran";
    }
}

// The message goes through wxMessageBox, which wx's own dialog testing answers.
TEST_F(LaunchJoin, MessageBoxIsAnsweredByTestDialog)
{
    // The expected dialog is matched by its type; the text given to Describe only labels a failure
    // and is not compared. The test's hook answers first, so the recorder must stay empty.
    wxTEST_DIALOG(Join(LaunchSettings(false, "Bob", (root_ / "nothing-here").string(), "")),
                  wxExpectModal<wxMessageDialog>(wxOK).Describe("Vandor.exe not found."));
    EXPECT_TRUE(recorder_.shown.empty());
}

}  // namespace

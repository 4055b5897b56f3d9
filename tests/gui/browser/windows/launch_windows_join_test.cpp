// JoinGame on Windows, through the real registry of the test's Wine prefix
// and a stand-in Vandor.exe that writes down its command line and working
// directory: the game starts in its folder with the command line text, the
// browser's working directory stays, and only the two messages can appear.
#include <gtest/gtest.h>
#include <wx/filefn.h>
#include <wx/modalhook.h>
#include <wx/msgdlg.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>

#include "GuiTestUtil.h"
#include "base/UserSettings.h"
#include "launch/GameLauncher.h"
#include "tests/unit/launch/LaunchSettings.h"
#include "unit/common/TestSystem.h"

// After wx, which brings in the Windows headers in the order they need.
#include <windows.h>

namespace fs = std::filesystem;

namespace {

const wchar_t* const kKey = L"Software\\Farrowind\\Vandor";

// Answers every modal dialog with OK instead of showing it, and writes down
// the message boxes.
class MessageRecorder : public wxModalDialogHook {
public:
    MessageRecorder() { Register(); }
    ~MessageRecorder() override { Unregister(); }
    std::vector<std::string> shown;

protected:
    int Enter(wxDialog* dlg) override
    {
        auto* m = dynamic_cast<wxMessageDialog*>(dlg);
        shown.push_back(m && m->GetCaption() == "Error" && (m->GetMessageDialogStyle() & wxICON_EXCLAMATION)
                            ? m->GetMessage().utf8_string()
                            : "(another dialog)");
        return wxID_OK;
    }
    void Exit(wxDialog*) override {}
};

// The stand-in game is built for the build machine's file system; Wine
// shows that as drive Z:.
fs::path FakeGame()
{
    std::string p = QUENLO_FAKE_GAME;
    for (char& c : p)
        if (c == '/')
            c = '\\';
    return fs::path("Z:" + p);
}

void SetDestDir(DWORD type, const std::wstring& value)
{
    HKEY key;
    ASSERT_EQ(RegCreateKeyExW(HKEY_CURRENT_USER, kKey, 0, nullptr, 0, KEY_SET_VALUE, nullptr, &key, nullptr),
              ERROR_SUCCESS);
    RegSetValueExW(key, L"DestDir", 0, type, reinterpret_cast<const BYTE*>(value.c_str()),
                   static_cast<DWORD>((value.size() + 1) * sizeof(wchar_t)));
    RegCloseKey(key);
}

void RemoveKey()
{
    RegDeleteKeyW(HKEY_CURRENT_USER, kKey);
}

class WindowsJoin : public ::testing::Test {
protected:
    void SetUp() override
    {
        RemoveKey();
        fs::create_directories(game_);
        fs::copy_file(FakeGame(), game_ / "Vandor.exe");
        fs::create_directories(empty_);
    }
    void TearDown() override { RemoveKey(); }

    // Runs JoinGame and checks that the working directory stayed.
    void Join(const UserSettings& s)
    {
        const wxString before = wxGetCwd();
        JoinGame("10.0.0.7", "7777", s);
        EXPECT_EQ(wxGetCwd(), before);
    }

    // The command line and folder the stand-in wrote, once it has run.
    std::optional<std::pair<std::string, std::string>> Launched()
    {
        const fs::path record = game_ / "launched.txt";
        if (!guitest::WaitFor([&] { return fs::exists(record) && fs::file_size(record) > 0; }, 15000))
            return std::nullopt;
        std::ifstream in(record, std::ios::binary);
        std::string line, folder;
        std::getline(in, line);
        std::getline(in, folder);
        return std::make_pair(line, folder);
    }

    std::string Game() const { return game_.string(); }

    guitest::TempWorkDir workDir_;
    ScratchFolder scratch_{"windows-join"};
    fs::path game_ = scratch_.path() / "Vandor Game";
    fs::path empty_ = scratch_.path() / "empty";
    MessageRecorder recorder_;
};

TEST_F(WindowsJoin, RecordedFolderQuotedName)
{
    SetDestDir(REG_SZ, game_.wstring() + L"\\");
    Join(LaunchSettings(true, "Big Bob", Game(), "-windowed +map \"Frost Hollow\""));
    auto launched = Launched();
    ASSERT_TRUE(launched);
    EXPECT_EQ(launched->first, "Vandor.exe -join 10.0.0.7 -name \"Big Bob\" -port 7777 -windowed +map \"Frost Hollow\"");
    EXPECT_EQ(fs::path(launched->second), game_);
    EXPECT_TRUE(recorder_.shown.empty());
}

TEST_F(WindowsJoin, ExpandableRecordAndConfiguredPath)
{
    // An expandable value names the folder through the environment.
    ScopedEnvironment where("QUENLO_TEST_GAMES", scratch_.path().string());
    SetDestDir(REG_EXPAND_SZ, L"%QUENLO_TEST_GAMES%\\Vandor Game");
    Join(LaunchSettings(true, "Ann"));
    auto launched = Launched();
    ASSERT_TRUE(launched);
    EXPECT_EQ(launched->first, "Vandor.exe -join 10.0.0.7 -name \"Ann\" -port 7777 ");

    fs::remove(game_ / "launched.txt");
    RemoveKey();
    Join(LaunchSettings(false, "Big Bob", Game()));
    launched = Launched();
    ASSERT_TRUE(launched);
    EXPECT_EQ(launched->first, "Vandor.exe -join 10.0.0.7 -name Big Bob -port 7777 ");
    EXPECT_EQ(fs::path(launched->second), game_);
    EXPECT_TRUE(recorder_.shown.empty());
}

TEST_F(WindowsJoin, FailuresShowOnlyTheirMessage)
{
    const struct {
        const char* what;
        std::optional<std::wstring> destDir;
        UserSettings settings;
        std::vector<std::string> shown;
    } cases[] = {
        {"no record", std::nullopt, LaunchSettings(true, "Ann", Game()),
         {"Vandor was not found: set its folder in File > Options"}},
        {"no name", game_.wstring(), LaunchSettings(true, ""), {"No name specified."}},
        {"no program", empty_.wstring(), LaunchSettings(true, "Ann"), {"Vandor.exe not found."}},
        {"no folder", (scratch_.path() / "gone").wstring(), LaunchSettings(true, "Ann"), {"Vandor.exe not found."}},
        {"configured, no program", std::nullopt, LaunchSettings(false, "Ann", empty_.string()), {"Vandor.exe not found."}},
    };
    for (const auto& c : cases) {
        RemoveKey();
        if (c.destDir)
            SetDestDir(REG_SZ, *c.destDir);
        recorder_.shown.clear();
        Join(c.settings);
        EXPECT_EQ(recorder_.shown, c.shown) << c.what;
    }
    guitest::PumpFor(300);
    EXPECT_FALSE(fs::exists(game_ / "launched.txt"));
}

}  // namespace

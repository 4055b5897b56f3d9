// Web addresses on Windows go to the system's handler for them. Under Wine
// that handler is winebrowser, which starts the first program named in
// HKEY_CURRENT_USER\Software\Wine\WineBrowser "Browsers": here a script of
// the build machine that writes down what it was given.
#include <gtest/gtest.h>
#include <wx/buffer.h>
#include <wx/string.h>
#include <wx/msw/registry.h>

#include <filesystem>
#include <fstream>
#include <iterator>

#include "ChatTestUtil.h"

// After wx, which brings in the Windows headers in the order they need.
#include <windows.h>

using namespace chattest;

namespace {

// The build machine's name of a file Wine shows as a Windows path; empty
// when not running under Wine.
std::string UnixPathOf(const std::filesystem::path& windowsPath)
{
    using Convert = char*(__cdecl*)(const wchar_t*);
    const auto convert = reinterpret_cast<Convert>(
        reinterpret_cast<void*>(GetProcAddress(GetModuleHandleW(L"kernel32.dll"), "wine_get_unix_file_name")));
    if (!convert)
        return {};
    char* unix = convert(windowsPath.wstring().c_str());
    if (!unix)
        return {};
    std::string path = unix;
    HeapFree(GetProcessHeap(), 0, unix);
    return path;
}

class WebAddressWindows : public PageFixture {
protected:
    void SetUp() override
    {
        PageFixture::SetUp();
        wxRegKey key(wxRegKey::HKCU, "Software\\Wine\\WineBrowser");
        had_ = key.Exists() && key.HasValue("Browsers") && key.QueryValue("Browsers", old_);
        key.Create();
    }
    void TearDown() override
    {
        wxRegKey key(wxRegKey::HKCU, "Software\\Wine\\WineBrowser");
        if (had_)
            key.SetValue("Browsers", old_);
        else
            key.DeleteValue("Browsers");
        PageFixture::TearDown();
    }

    bool had_ = false;
    wxString old_;
};

TEST_F(WebAddressWindows, LeftPressHandsTheAddressToTheSystem)
{
    // The opener is a file of the build machine, which Wine shows on drive Z:.
    if (UnixPathOf("C:\\").empty())
        GTEST_SKIP() << "the handler is replaced through Wine's settings: this test needs Wine";
    std::string windowsOpener = std::string("Z:") + QUENLO_WEB_OPENER;
    for (char& c : windowsOpener)
        if (c == '/')
            c = '\\';
    const std::filesystem::path record = std::filesystem::path(windowsOpener).parent_path() / "opened.txt";
    std::filesystem::remove(record);
    wxRegKey(wxRegKey::HKCU, "Software\\Wine\\WineBrowser").SetValue("Browsers", QUENLO_WEB_OPENER);

    page->AppendChatText(Line("see www.vandor.net/a?b=1 ok"), ChatStyle::Message);
    ASSERT_TRUE(guitest::WaitFor([&] { return AtEnd(View()); }));
    const wxPoint over = PointOverAddress(View());
    ASSERT_GE(over.x, 0);

    Mouse(View(), wxEVT_MOTION, over, false);
    Mouse(View(), wxEVT_LEFT_UP, over, false);
    guitest::PumpFor(300);
    EXPECT_FALSE(std::filesystem::exists(record)) << "only a left press opens an address";

    Mouse(View(), wxEVT_LEFT_DOWN, over, true);
    Mouse(View(), wxEVT_LEFT_UP, over, false);
    ASSERT_TRUE(guitest::WaitFor([&] { return std::filesystem::exists(record); }, 15000));
    guitest::PumpFor(300);
    std::ifstream in(record);
    std::string all((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    EXPECT_EQ(all, "1|http://www.vandor.net/a?b=1\n");
}

}  // namespace

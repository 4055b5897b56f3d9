// Test main for the in-process GUI tests: starts wx without running its main
// loop, so that each test builds real windows and pumps events itself.
#include <gtest/gtest.h>
#include <wx/app.h>
#include <wx/init.h>
#include <wx/log.h>

#include <cstdio>
#include <stdexcept>
#include <string>

namespace {

class TestApp : public wxApp {
public:
    bool OnInit() override { return true; }
    // Debian's wx has asserts on; the default handler opens a modal dialog,
    // which would hang a headless run. A failed wx assert fails the test.
    void OnAssertFailure(const wxChar* file, int line, const wxChar* func,
                         const wxChar* cond, const wxChar* msg) override
    {
        ADD_FAILURE() << "wx assertion: " << wxString(cond) << " " << wxString(msg)
                      << " at " << wxString(file) << ":" << line << " in " << wxString(func);
    }
};

}  // namespace

wxIMPLEMENT_APP_NO_MAIN(TestApp);

int main(int argc, char** argv)
{
    ::testing::InitGoogleTest(&argc, argv);
    if (!wxEntryStart(argc, argv)) {
        std::fprintf(stderr, "cannot start wx (is DISPLAY set?)\n");
        return 2;
    }
    wxTheApp->CallOnInit();
    wxLog::SetActiveTarget(new wxLogStderr);
    int rc = RUN_ALL_TESTS();
    wxTheApp->OnExit();
    wxEntryCleanup();
    return rc;
}

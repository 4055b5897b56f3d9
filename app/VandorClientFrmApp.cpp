#include "VandorClientFrmApp.h"

#include <wx/filefn.h>
#include <wx/msgdlg.h>
#include <wx/utils.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "app/DesktopIdentity.h"
#include "app/EndSignals.h"
#include "app/InstanceChannel.h"
#include "app/ProgramStart.h"
#include "app/ShowRequest.h"
#include "app/VandorClientFrm.h"

namespace {

// The lock's folder and file name. On Linux the per-session runtime folder,
// which the system empties at logout, where there is one; else the home
// folder, out of sight as a dot-file. Windows names a mutex, no file.
std::pair<wxString, wxString> InstanceLock(const wxString& app)
{
    const wxString name = wxString::Format("%s-%s", app, wxGetUserId());
#ifndef __WINDOWS__
    const char* runtime = std::getenv("XDG_RUNTIME_DIR");
    if (runtime && runtime[0] == '/' && wxDirExists(runtime))
        return {wxString::FromUTF8(runtime), name};
    return {wxGetHomeDir(), "." + name};
#else
    return {wxString(), name};
#endif
}

// Where the running program hears a second start: beside its lock, where the
// lock is in the private runtime folder (nowhere else is a socket offered).
std::string InstanceSocketPath(const wxString& app)
{
    const auto [folder, name] = InstanceLock(app);
    const char* runtime = std::getenv("XDG_RUNTIME_DIR");
    if (!runtime || folder.empty() || folder != wxString::FromUTF8(runtime))
        return {};
    return ShowRequestSocketPath(runtime, name.utf8_string());
}

}  // namespace

VandorClientFrmApp::VandorClientFrmApp() = default;

VandorClientFrmApp::~VandorClientFrmApp() = default;

bool VandorClientFrmApp::OnInit()
{
    // The entry point has answered --help and --version; what is left after
    // the toolkit took its own options is refused rather than ignored.
    std::vector<std::string> arguments;
    for (int i = 1; i < argc; ++i)
        arguments.push_back(argv[i].utf8_string());
    const StartDecision start = DecideStart(arguments);
    if (start.action == StartAction::RefuseArgument) {
        std::fputs(RefusalText(ProgramName(argc > 0 ? argv[0].utf8_string().c_str() : nullptr), start.argument).c_str(),
                   stderr);
        return false;
    }
    // Before the first window: the desktop links windows to the program's
    // menu entry by this name.
    DesktopIdentity::SetProgramName();
    // One instance per user: the lock is named after the program and the
    // login name, so other accounts on the same machine may run their own.
    // A lock left by a process that no longer runs does not count.
    const auto [folder, name] = InstanceLock(GetAppName());
    instanceChecker_ = std::make_unique<wxSingleInstanceChecker>();
    instanceChecker_->Create(name, folder);
    if (instanceChecker_->IsAnotherRunning()) {
        // The running one shows its window (it may be hidden in the tray);
        // only when it does not answer is the user told.
        if (InstanceChannel::AskToShow(InstanceSocketPath(GetAppName()), InstanceChannel::StartToken())) {
            handedOver_ = true;  // done, and successfully so
            return true;
        }
        wxMessageBox("Application is already running.", "Quenlo Server Browser", wxOK);
        return false;
    }
    auto* frame = new VandorClientFrm();
    SetTopWindow(frame);
    instanceChannel_ = std::make_unique<InstanceChannel>(InstanceSocketPath(GetAppName()), [this](const std::string& token) {
        if (auto* main = dynamic_cast<VandorClientFrm*>(GetTopWindow()))
            main->BringForward(token);
    });
    frame->ShowAtStartUp();
    WatchEndSignals([this] { EndRequested(); });
    // The session may always end: the toolkit's own answer would close
    // (here: hide) the main window while the system only asks.
    Bind(wxEVT_QUERY_END_SESSION, [](wxCloseEvent&) {});
    Bind(wxEVT_END_SESSION, &VandorClientFrmApp::OnEndSession, this);
    return true;
}

int VandorClientFrmApp::OnRun()
{
    if (handedOver_)
        return 0;
    return wxApp::OnRun();
}

void VandorClientFrmApp::EndRequested()
{
    if (ending_)
        return;
    ending_ = true;
    if (auto* frame = dynamic_cast<VandorClientFrm*>(GetTopWindow()))
        frame->ExitProgram();
    else
        ExitMainLoop();
    // Called from outside wx's events (a signal's wake-up), the loop would
    // sleep on without the idle pass that destroys the window.
    wxWakeUpIdle();
}

void VandorClientFrmApp::OnEndSession(wxCloseEvent&)
{
    // The system may end the process as soon as this returns: the files are
    // written and the lock released now, not once the loop is idle again.
    if (auto* frame = dynamic_cast<VandorClientFrm*>(GetTopWindow()))
        frame->FinishSession();
    instanceChecker_.reset();
    EndRequested();
}

int VandorClientFrmApp::OnExit()
{
    instanceChannel_.reset();
    instanceChecker_.reset();
    return 0;
}

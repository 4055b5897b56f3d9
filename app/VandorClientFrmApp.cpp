#include "VandorClientFrmApp.h"

#include <wx/msgdlg.h>
#include <wx/utils.h>

#include <cstdio>
#include <string>
#include <vector>

#include "app/ProgramStart.h"
#include "app/VandorClientFrm.h"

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
    // One instance per user: the lock is named after the program and the
    // login name, so other accounts on the same machine may run their own.
    instanceChecker_ = std::make_unique<wxSingleInstanceChecker>();
    instanceChecker_->Create(wxString::Format("%s-%s", GetAppName(), wxGetUserId()));
    if (instanceChecker_->IsAnotherRunning()) {
        wxMessageBox("Application is already running.", "Quenlo Server Browser", wxOK);
        return false;
    }
    auto* frame = new VandorClientFrm();
    SetTopWindow(frame);
    frame->ShowAtStartUp();
    return true;
}

int VandorClientFrmApp::OnExit()
{
    return 0;
}

#include "VandorClientFrmApp.h"

#include <wx/msgdlg.h>
#include <wx/utils.h>

#include "app/VandorClientFrm.h"

bool VandorClientFrmApp::OnInit()
{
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

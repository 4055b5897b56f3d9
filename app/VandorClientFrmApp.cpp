#include "VandorClientFrmApp.h"

#include <wx/msgdlg.h>
#include <wx/utils.h>

#include <cstdlib>

#include "app/DesktopIdentity.h"
#include "app/InstanceChannel.h"
#include "app/ShowRequest.h"
#include "app/VandorClientFrm.h"

VandorClientFrmApp::VandorClientFrmApp() = default;

VandorClientFrmApp::~VandorClientFrmApp() = default;

wxString VandorClientFrmApp::InstanceLockName()
{
    return wxString::Format("%s-%s", wxTheApp ? wxTheApp->GetAppName() : wxString("quenlo"), wxGetUserId());
}

std::string VandorClientFrmApp::InstanceSocketPath()
{
    return ShowRequestSocketPath(std::getenv("XDG_RUNTIME_DIR"), InstanceLockName().utf8_string());
}

bool VandorClientFrmApp::OnInit()
{
    // Before the first window: the desktop links windows to the program's
    // menu entry by this name.
    DesktopIdentity::SetProgramName();
    instanceChecker_ = std::make_unique<wxSingleInstanceChecker>();
    instanceChecker_->Create(InstanceLockName());
    if (instanceChecker_->IsAnotherRunning()) {
        // The running one shows its window (it may be hidden in the tray);
        // only when it does not answer is the user told.
        if (InstanceChannel::AskToShow(InstanceSocketPath(), InstanceChannel::StartToken())) {
            handedOver_ = true;  // done, and successfully so
            return true;
        }
        wxMessageBox("Application is already running.", "Quenlo Server Browser", wxOK);
        return false;
    }
    auto* frame = new VandorClientFrm();
    SetTopWindow(frame);
    instanceChannel_ = std::make_unique<InstanceChannel>(InstanceSocketPath(), [this](const std::string& token) {
        if (auto* main = dynamic_cast<VandorClientFrm*>(GetTopWindow()))
            main->BringForward(token);
    });
    frame->ShowAtStartUp();
    return true;
}

int VandorClientFrmApp::OnRun()
{
    if (handedOver_)
        return 0;
    return wxApp::OnRun();
}

int VandorClientFrmApp::OnExit()
{
    instanceChannel_.reset();
    return 0;
}

#pragma once
#include <wx/app.h>
#include <wx/snglinst.h>

#include <memory>

class VandorClientFrmApp : public wxApp {
public:
    bool OnInit() override;
    int OnExit() override;

private:
    // A desktop logout, a shutdown or a signal: what File > Exit does.
    void EndRequested();
    void OnEndSession(wxCloseEvent& event);

    std::unique_ptr<wxSingleInstanceChecker> instanceChecker_;
    bool ending_ = false;
};

wxDECLARE_APP(VandorClientFrmApp);

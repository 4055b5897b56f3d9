#pragma once
#include <wx/app.h>
#include <wx/snglinst.h>

#include <memory>
#include <string>

class InstanceChannel;

class VandorClientFrmApp : public wxApp {
public:
    VandorClientFrmApp();
    ~VandorClientFrmApp() override;

    bool OnInit() override;
    int OnRun() override;
    int OnExit() override;

private:
    // A desktop logout, a shutdown or a signal: what File > Exit does.
    void EndRequested();
    void OnEndSession(wxCloseEvent& event);

    std::unique_ptr<wxSingleInstanceChecker> instanceChecker_;
    std::unique_ptr<InstanceChannel> instanceChannel_;
    // This start has asked the running program to show its window.
    bool handedOver_ = false;
    bool ending_ = false;
};

wxDECLARE_APP(VandorClientFrmApp);

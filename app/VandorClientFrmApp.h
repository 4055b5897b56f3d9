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

    // The name of the single-instance lock: the program's and the login
    // name, so that other accounts on the same machine may run their own.
    static wxString InstanceLockName();
    // Where the running program hears a second start.
    static std::string InstanceSocketPath();

private:
    std::unique_ptr<wxSingleInstanceChecker> instanceChecker_;
    std::unique_ptr<InstanceChannel> instanceChannel_;
    // This start has asked the running program to show its window.
    bool handedOver_ = false;
};

wxDECLARE_APP(VandorClientFrmApp);

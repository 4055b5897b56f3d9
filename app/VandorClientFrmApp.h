/*
 * The application object keeps the single-instance lock as a member, so it outlasts OnInit.
 */
#pragma once
#include <wx/app.h>
#include <wx/snglinst.h>

#include <memory>

class VandorClientFrmApp : public wxApp {
public:
    bool OnInit() override;
    int OnExit() override;

private:
    std::unique_ptr<wxSingleInstanceChecker> instanceChecker_;
};

wxDECLARE_APP(VandorClientFrmApp);

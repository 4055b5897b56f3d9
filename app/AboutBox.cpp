#include "AboutBox.h"

#include "app/BuildVersion.h"
#include "app/Pictures.h"
#include "app/ProgramStart.h"

namespace {

// Passes pointer and length, since a string_view need not end in a null byte.
wxString FromUtf8(std::string_view s) { return wxString::FromUTF8(s.data(), s.size()); }

}  // namespace

wxAboutDialogInfo ProgramAboutInfo()
{
    wxAboutDialogInfo info;
    info.SetName("Quenlo Server Browser");
    info.SetVersion(FromUtf8(BuildVersion::FullVersion()));
    info.SetDescription(FromUtf8(ProgramSummary()) + "\n\nReleased under the MIT licence.");
    info.SetCopyright(FromUtf8(BuildVersion::Copyright()));
    info.SetLicence(FromUtf8(BuildVersion::LicenceText()));
    info.SetIcon(Pictures::Icon(Pictures::ClientIcon, wxSize(64, 64)));
    return info;
}

void ShowAboutBox(wxWindow* parent)
{
    wxAboutBox(ProgramAboutInfo(), parent);
}

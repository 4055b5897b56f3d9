#pragma once
// Help > About: the program's name, version, what it is and its licence, in
// the system's own About dialog where it has one.
#include <wx/aboutdlg.h>

class wxWindow;

wxAboutDialogInfo ProgramAboutInfo();
void ShowAboutBox(wxWindow* parent);

#include "app/VandorClientFrmApp.h"

// The program's entry point (ProgramEntryLinux.cpp, ProgramEntryWindows.cpp)
// answers --help and --version before the toolkit starts, then hands over to
// wxEntry.
wxIMPLEMENT_APP_NO_MAIN(VandorClientFrmApp);

/*
 * Supplies the entry point that creates and runs the application object.
 */
#include "app/VandorClientFrmApp.h"

wxIMPLEMENT_APP(VandorClientFrmApp);

// DesktopIdentity.h where windows are linked to the program by its file.
#include "app/DesktopIdentity.h"

namespace DesktopIdentity {

void SetProgramName() {}

}  // namespace DesktopIdentity

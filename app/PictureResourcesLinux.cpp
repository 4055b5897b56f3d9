#include "app/PictureResources.h"

// The program file of a Linux build holds no icon resources.
wxIcon ResourceIcon(const char*, wxSize)
{
    return wxIcon();
}

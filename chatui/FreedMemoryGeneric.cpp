/*
 * Callers can call this unconditionally, without a platform check of their own.
 */
#include "chatui/FreedMemory.h"

void ReleaseFreedMemory()
{
}

/*
 * Asks glibc to give back free heap memory, with no padding kept.
 */
#include "chatui/FreedMemory.h"

#include <malloc.h>

void ReleaseFreedMemory()
{
    malloc_trim(0);
}

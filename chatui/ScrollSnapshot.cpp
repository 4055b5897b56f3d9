/*
 * Signed 64-bit arithmetic decides whether a view stands at its end.
 */
#include "chatui/ScrollSnapshot.h"

#include <cstdint>

bool ScrollAtEnd(const ScrollSnapshot& s)
{
    // Maximum 5 and page 10 give -5; unsigned subtraction would wrap to a huge limit.
    return int64_t{s.position} >= int64_t{s.maximum} - int64_t{s.page};
}

bool ScrollAtEndOrUnsized(const ScrollSnapshot& s)
{
    return s.page == 0 || ScrollAtEnd(s);
}

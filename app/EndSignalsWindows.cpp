/*
 * Provides the function with an empty body, dropping the callback.
 */
#include "app/EndSignals.h"

void WatchEndSignals(std::function<void()>)
{
}

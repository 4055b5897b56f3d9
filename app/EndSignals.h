#pragma once
// The system's requests to end the program that do not come through a
// window: on Linux SIGTERM (a desktop logout, a shutdown), SIGINT and
// SIGHUP. The handler only wakes the event loop through a pipe; `onEnd`
// runs from the loop, where it may do what File > Exit does. Windows ends
// a session through messages to the windows instead (the application
// object handles them), so there this watches nothing.
#include <functional>

void WatchEndSignals(std::function<void()> onEnd);

#pragma once
// The time stamp that starts every shown chat line.
#include <ctime>
#include <string>

// The local time as "[%H:%M:%S] " (with the trailing blank).
std::string ChatTimestamp();
std::string ChatTimestamp(std::time_t when);

#pragma once
// Calendar time computed by the program itself, so that every build shows
// the same text for the same time: the system is asked only for the time
// zone's offset from UTC (SystemLocalTime, one file per system), and the
// calendar is the proleptic Gregorian one, for any time_t, also before 1970
// (which some C runtimes refuse) and far beyond it.
#include <ctime>
#include <optional>
#include <string>

// The broken-down UTC time of t; nothing when its year does not fit a tm.
std::optional<std::tm> UtcTime(std::time_t t);

// The broken-down local time of t in the system's time zone. Where the
// system cannot tell the zone's offset at t, the offset at the nearest time
// it can tell is taken. Nothing when the year does not fit a tm.
std::optional<std::tm> LocalTime(std::time_t t);

// The system's own local time of t; nothing where it refuses the value.
std::optional<std::tm> SystemLocalTime(std::time_t t);

// Formats tm like strftime for the numeric conversions %d %m %Y %y %H %M %S
// %j and %%, the same on every system; any other conversion is copied as it
// stands.
std::string FormatCivilTime(const char* format, const std::tm& tm);

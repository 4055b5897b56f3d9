#pragma once
// Chat logs: one append-only text file per channel or peer in the folder
// "chatlogs" of the working directory. Each chat line is logged with the
// date in front of its time stamp.
#include <ctime>
#include <string>
#include <string_view>

inline constexpr const char* kChatLogFolder = "chatlogs";

// The local date as "%d/%m/%Y " (with the trailing blank).
std::string ChatLogDate(std::time_t when);

// Every "\r\n[" of `text` becomes "\n[" followed by `date`.
std::string ChatLogText(std::string_view text, std::string_view date);

// The file name (without folder) for a log name: each of \ / : * ? " < > |
// and NUL becomes "_", then ".txt" is added. Names that would not be a plain
// file name ("", ".", "..") are given underscores, so that the file always
// lies directly inside the folder; names that need no replacement keep their
// own file.
std::string ChatLogFileName(std::string_view name);

// Appends `text` (transformed with today's date) to the log of `name`:
// creates the folder, opens the file for appending, writes, closes.
// Every failure is silent. `folder` defaults to "chatlogs" in the working
// directory.
void LogChatText(const std::string& name, const std::string& text);
void LogChatTextAt(const std::string& folder, const std::string& name, const std::string& text,
                   std::time_t when);

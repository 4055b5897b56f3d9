#pragma once
// Chat logs: one append-only text file per channel or peer in the folder
// "chatlogs" of the working directory, whatever the case of its name. Each chat line is logged with the
// date in front of its time stamp.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <ctime>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

inline constexpr const char* kChatLogFolder = "chatlogs";

// The local date as "%d/%m/%Y " (with the trailing blank).
std::string ChatLogDate(std::time_t when);

// Every "\r\n[" of `text` becomes "\n[" followed by `date`.
std::string ChatLogText(std::string_view text, std::string_view date);

// The longest file name (bytes) a log gets: what file systems allow.
inline constexpr std::size_t kMaxChatLogFileName = 255;

// The file name (without folder) for a log name: each of \ / : * ? " < > |
// and NUL becomes "_", then ".txt" is added. Names that would not be a plain
// file name ("", ".", "..") are given underscores, so that the file always
// lies directly inside the folder. A name Windows takes for a device (CON,
// PRN, AUX, NUL, COM1-9, LPT1-9, in any case, with or without an extension)
// gets "_" after its first part, on every system. A name too long for a
// file is cut, with a hash of the whole name in place of its end. Other
// names that need no replacement keep their own file.
std::string ChatLogFileName(std::string_view name);

// The open log files of a running program. A busy channel writes several
// pieces a line, so files stay open between pieces (at most `maxOpen`, the
// least recently written is closed first) and their bytes are buffered
// until Flush, which the program calls whenever its event loop goes idle,
// when a chat window closes and at exit. What reaches each file is exactly
// what opening, appending and closing for every piece would have written.
// A piece that cannot be written is dropped and the failure goes to the
// failure handler, if one is set. A file that could not be opened is tried
// again after the next Flush, so that a log folder that cannot be written
// does not slow a busy channel down.
class ChatLogFiles {
public:
    explicit ChatLogFiles(std::string folder = kChatLogFolder, size_t maxOpen = 16);
    ~ChatLogFiles();
    ChatLogFiles(const ChatLogFiles&) = delete;
    ChatLogFiles& operator=(const ChatLogFiles&) = delete;

    // Appends `text` (transformed with the date of `when`) to the log of
    // `name`.
    void Append(std::string_view name, std::string_view text, std::time_t when);
    void Append(std::string_view name, std::string_view text) { Append(name, text, std::time(nullptr)); }

    // Writes out every buffered byte. A file whose path no longer leads to
    // it (the file or the folder was removed, renamed or replaced) is
    // closed, so that the next piece goes to what the path names then; files
    // that could not be opened are tried again.
    void Flush();

    // Flush for every turn of a busy event loop: writes out the buffered
    // bytes of files written since the last call, and looks whether paths
    // still lead to their files only when `now` (seconds of a steady clock)
    // is at least a second past the last look, so that a busy channel costs
    // no file system look-up per line.
    void WriteOut(double now);

    // Flushes and closes every file.
    void CloseAll();

    size_t OpenCount() const { return files_.size(); }

    // Told the path and the system's reason of each failure to open, write
    // or flush a log file.
    using FailureHandler = std::function<void(const std::string& path, const std::string& reason)>;
    void OnFailure(FailureHandler handler) { onFailure_ = std::move(handler); }

private:
    struct File {
        std::string path;
        std::FILE* stream = nullptr;
        std::uint64_t lastUse = 0;
        bool written = false;  // since the last Flush or WriteOut
        // The next piece looks whether the path still leads to the file
        // (set by Flush, not by WriteOut).
        bool lookAgain = false;
    };

    // The log file of a name: an open or existing file whose name differs
    // only in case, else the name's own.
    std::string PathFor(std::string_view name) const;
    File* Find(std::string_view name);
    File* Open(const std::string& path);
    void Close(size_t index);
    void Failed(const std::string& path, int error);
    const std::string& DateOf(std::time_t when);

    std::string folder_;
    size_t maxOpen_;
    std::vector<File> files_;
    std::vector<std::string> failed_;  // paths that did not open since the last Flush
    std::uint64_t uses_ = 0;
    double pathsCheckedAt_ = -1e300;
    // The last name asked for and its file: a flood writes to one log.
    std::string lastName_;
    std::string lastPath_;
    std::time_t dateFor_ = -1;
    std::string date_;
    FailureHandler onFailure_;
};

// Appends `text` (transformed with today's date) to the log of `name`:
// creates the folder, opens the file for appending, writes, closes.
// Every failure is silent.
void LogChatText(const std::string& name, const std::string& text);
void LogChatTextAt(const std::string& folder, const std::string& name, const std::string& text,
                   std::time_t when);

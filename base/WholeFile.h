#pragma once
// Reading and writing a small file as a whole.
//
// A file is written whole or not at all: the bytes go to a temporary file
// beside it, which is flushed to the disk and then renamed over the old one
// (on Windows MoveFileExW with replace-existing). A crash, a kill or a full
// disk at any moment leaves either the old file or the new one, never an
// empty or half-written file.
#include <cstddef>
#include <functional>
#include <optional>
#include <string>

// The steps of a whole-file write, in order.
enum class FileStep { Create, Write, Flush, Close, Rename };

// A seam for tests: asked before each step; a nonzero error number makes
// that step fail as if the system had refused it with that number. A failed
// Write has written half of the bytes first, as a full disk does.
using FileStepFault = std::function<int(FileStep)>;

struct FileWriteResult {
    bool ok = false;
    std::string reason;  // the system's text for the failure; empty on success

    explicit operator bool() const { return ok; }
};

// The temporary file a write of `path` goes through.
std::string WholeFileTempPath(const std::string& path);

FileWriteResult WriteWholeFile(const std::string& path, const std::string& bytes,
                               const FileStepFault& fault = {});

// At most `limit` bytes of a regular file. Nothing when there is no such
// file, or when what the path names is not a regular file (a folder, a
// device, a FIFO: opening a FIFO would wait for a writer for ever).
std::optional<std::string> ReadWholeFile(const std::string& path, size_t limit);

// Whether a file can be created in `folder`: tried by making one and
// removing it, since permissions alone do not tell (a read-only mount, an
// access list, a folder of another user).
bool FolderIsWritable(const std::string& folder);

/*
 * Reads and writes whole files with Win32 calls, turning each path into UTF-16 with Wide first.
 * WriteWholeFile creates the temporary file, writes, flushes, closes and moves it over the target
 * in that order, and asks the fault hook before each of these steps. A failure once the temporary
 * file is open also deletes it, and the target is touched by nothing but the move.
 */
#include "base/WholeFile.h"

#include <windows.h>

#include <system_error>

namespace {

int Fault(const FileStepFault& fault, FileStep step)
{
    return fault ? fault(step) : 0;
}

FileWriteResult Failed(DWORD error)
{
    return FileWriteResult{false, std::system_category().message(static_cast<int>(error))};
}

// Paths are UTF-8 where they are valid UTF-8 (folders asked of the system),
// the ANSI code page otherwise (what the C runtime takes).
std::wstring Wide(const std::string& path)
{
    for (UINT page : {UINT(CP_UTF8), UINT(CP_ACP)}) {
        // With this flag invalid UTF-8 gives a length of 0, which sends the loop on to the ANSI
        // code page.
        const DWORD flags = page == CP_UTF8 ? MB_ERR_INVALID_CHARS : 0;
        const int n = MultiByteToWideChar(page, flags, path.data(), static_cast<int>(path.size()), nullptr, 0);
        // An empty path also gives 0, but is no failure: it returns an empty string at once.
        if (n > 0 || path.empty()) {
            std::wstring out(static_cast<size_t>(n), L'\0');
            MultiByteToWideChar(page, flags, path.data(), static_cast<int>(path.size()), out.data(), n);
            return out;
        }
    }
    return {};
}

bool WriteAll(HANDLE h, const char* data, size_t size)
{
    while (size > 0) {
        // WriteFile takes a 32-bit count, so large data goes out in pieces of at most 1 GiB; 2.5
        // GiB takes at least three calls.
        const DWORD chunk = size > (1u << 30) ? (1u << 30) : static_cast<DWORD>(size);
        DWORD written = 0;
        if (!WriteFile(h, data, chunk, &written, nullptr))
            return false;
        data += written;
        size -= written;
    }
    return true;
}

}  // namespace

std::string WholeFileTempPath(const std::string& path)
{
    return path + ".tmp";
}

FileWriteResult WriteWholeFile(const std::string& path, const std::string& bytes, const FileStepFault& fault)
{
    const std::wstring temp = Wide(WholeFileTempPath(path));
    const std::wstring target = Wide(path);
    DWORD error = static_cast<DWORD>(Fault(fault, FileStep::Create));
    // Share mode 0 keeps others from opening the temporary file during the write, and
    // CREATE_ALWAYS empties one left from before.
    HANDLE h = error ? INVALID_HANDLE_VALUE
                     : CreateFileW(temp.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL,
                                   nullptr);
    if (h == INVALID_HANDLE_VALUE)
        return Failed(error ? error : GetLastError());

    // The error number comes in by value, so GetLastError is read before CloseHandle and
    // DeleteFileW can change it.
    auto giveUp = [&](DWORD why) {
        CloseHandle(h);
        DeleteFileW(temp.c_str());
        return Failed(why);
    };
    if ((error = static_cast<DWORD>(Fault(fault, FileStep::Write))) != 0) {
        WriteAll(h, bytes.data(), bytes.size() / 2);
        return giveUp(error);
    }
    if (!WriteAll(h, bytes.data(), bytes.size()))
        return giveUp(GetLastError());
    // Flushed before the move, so that the new name does not reach the disk ahead of its data.
    if ((error = static_cast<DWORD>(Fault(fault, FileStep::Flush))) != 0 || !FlushFileBuffers(h))
        return giveUp(error ? error : GetLastError());
    error = static_cast<DWORD>(Fault(fault, FileStep::Close));
    // CloseHandle comes first in the condition, so the handle is closed even when the hook reports
    // a fault. It has to be closed before the move, because it was opened without sharing.
    if (!CloseHandle(h) || error) {
        const DWORD why = error ? error : GetLastError();
        DeleteFileW(temp.c_str());
        return Failed(why);
    }
    // A fault from the hook skips the move and leaves the old file in place. The write-through
    // flag makes the call wait until the move is done on the disk.
    if ((error = static_cast<DWORD>(Fault(fault, FileStep::Rename))) != 0 ||
        !MoveFileExW(temp.c_str(), target.c_str(), MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH)) {
        const DWORD why = error ? error : GetLastError();
        DeleteFileW(temp.c_str());
        return Failed(why);
    }
    return FileWriteResult{true, {}};
}

std::optional<std::string> ReadWholeFile(const std::string& path, size_t limit)
{
    // Full sharing lets other handles write, rename or delete the file while it is read here.
    HANDLE h = CreateFileW(Wide(path).c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                           nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (h == INVALID_HANDLE_VALUE)
        return std::nullopt;
    // Only a file on a disk: a device or a pipe opened by name could wait.
    if (GetFileType(h) != FILE_TYPE_DISK) {
        CloseHandle(h);
        return std::nullopt;
    }
    std::string bytes;
    char buf[4096];
    while (bytes.size() < limit) {
        DWORD n = 0;
        // The end of the file is a successful read of 0 bytes.
        if (!ReadFile(h, buf, sizeof buf, &n, nullptr) || n == 0)
            break;
        bytes.append(buf, n);
    }
    CloseHandle(h);
    // The last block can pass the limit, as reads come in up to 4096 bytes.
    if (bytes.size() > limit)
        bytes.resize(limit);
    return bytes;
}

bool FolderIsWritable(const std::string& folder)
{
    const std::wstring probe = Wide(folder + "\\.quenlo-write-test-" + std::to_string(GetCurrentProcessId()));
    // CREATE_NEW refuses a name that exists, and the delete-on-close flag makes CloseHandle below
    // remove the probe.
    HANDLE h = CreateFileW(probe.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW,
                           FILE_ATTRIBUTE_TEMPORARY | FILE_FLAG_DELETE_ON_CLOSE, nullptr);
    if (h == INVALID_HANDLE_VALUE)
        return false;
    CloseHandle(h);
    return true;
}

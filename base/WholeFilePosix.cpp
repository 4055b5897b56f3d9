/*
 * Reads and writes whole files with POSIX calls. WriteWholeFile creates the temporary file,
 * writes, syncs, closes and renames it in that order, and asks the fault hook before each of these
 * steps. A failure once the temporary file is open also unlinks it, and the target is touched by
 * nothing but the rename.
 */
#include "base/WholeFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace {

int Fault(const FileStepFault& fault, FileStep step)
{
    // Calling an empty std::function would throw, so no hook means no fault.
    return fault ? fault(step) : 0;
}

FileWriteResult Failed(int error)
{
    return FileWriteResult{false, std::strerror(error)};
}

bool WriteAll(int fd, const char* data, size_t size)
{
    while (size > 0) {
        // A write may take fewer bytes than asked for, so the loop goes on from where it stopped.
        const ssize_t n = ::write(fd, data, size);
        if (n < 0) {
            if (errno == EINTR)
                continue;
            return false;
        }
        data += n;
        size -= static_cast<size_t>(n);
    }
    return true;
}

// "/a/b" gives "/a", "/a" gives "/", and a bare "a" gives ".".
std::string FolderOf(const std::string& path)
{
    const size_t slash = path.rfind('/');
    if (slash == std::string::npos)
        return ".";
    return slash == 0 ? "/" : path.substr(0, slash);
}

}  // namespace

std::string WholeFileTempPath(const std::string& path)
{
    return path + ".tmp";
}

FileWriteResult WriteWholeFile(const std::string& path, const std::string& bytes, const FileStepFault& fault)
{
    const std::string temp = WholeFileTempPath(path);
    int error = Fault(fault, FileStep::Create);
    // O_TRUNC empties a temporary file left by an interrupted write.
    const int fd = error ? -1 : ::open(temp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
    if (fd < 0)
        return Failed(error ? error : errno);

    // The error number comes in by value, so errno is read before close and unlink can change it.
    auto giveUp = [&](int why) {
        ::close(fd);
        ::unlink(temp.c_str());
        return Failed(why);
    };
    if ((error = Fault(fault, FileStep::Write)) != 0) {
        WriteAll(fd, bytes.data(), bytes.size() / 2);
        return giveUp(error);
    }
    if (!WriteAll(fd, bytes.data(), bytes.size()))
        return giveUp(errno);
    // The data must be on the disk before the rename, or a crash could leave the new name without
    // its contents.
    if ((error = Fault(fault, FileStep::Flush)) != 0 || ::fsync(fd) != 0)
        return giveUp(error ? error : errno);
    error = Fault(fault, FileStep::Close);
    // close comes first in the condition, so the descriptor is released even when the hook reports
    // a fault; giveUp would close it twice.
    if (::close(fd) != 0 || error) {
        const int why = error ? error : errno;
        ::unlink(temp.c_str());
        return Failed(why);
    }
    if ((error = Fault(fault, FileStep::Rename)) != 0 || ::rename(temp.c_str(), path.c_str()) != 0) {
        const int why = error ? error : errno;
        ::unlink(temp.c_str());
        return Failed(why);
    }
    // The rename itself reaches the disk with the folder's entry.
    const int dir = ::open(FolderOf(path).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dir >= 0) {
        ::fsync(dir);
        ::close(dir);
    }
    return FileWriteResult{true, {}};
}

std::optional<std::string> ReadWholeFile(const std::string& path, size_t limit)
{
    // Non-blocking, so that a FIFO in the file's place does not hold the
    // open until some writer comes; it is then seen not to be a file.
    const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
    if (fd < 0)
        return std::nullopt;
    struct stat st{};
    // Asks about the open descriptor, not the path, so the file checked is the file read.
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        ::close(fd);
        return std::nullopt;
    }
    std::string bytes;
    char buf[4096];
    while (bytes.size() < limit) {
        const ssize_t n = ::read(fd, buf, sizeof buf);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            break;
        bytes.append(buf, static_cast<size_t>(n));
    }
    ::close(fd);
    // Reads come in blocks of up to 4096 bytes and can pass the limit: with 5000, two full blocks
    // give 8192, cut back here.
    if (bytes.size() > limit)
        bytes.resize(limit);
    return bytes;
}

bool FolderIsWritable(const std::string& folder)
{
    std::string probe = folder + "/.quenlo-write-test-" + std::to_string(::getpid());
    // O_EXCL refuses a name that exists, so the unlink below removes only a file made here.
    const int fd = ::open(probe.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
    if (fd < 0)
        return false;
    ::close(fd);
    ::unlink(probe.c_str());
    return true;
}

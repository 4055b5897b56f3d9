/*
 * Reads a file up to a byte limit and overwrites a file in place, both in binary mode so that no
 * line-ending translation alters the bytes.
 */
#include "BinaryIO.h"

#include <fstream>

std::optional<std::string> ReadWholeFile(const std::string& path, size_t limit)
{
    std::ifstream in(path, std::ios::binary);
    if (!in)
        return std::nullopt;
    std::string bytes;
    char buf[4096];
    while (in && bytes.size() < limit) {
        in.read(buf, sizeof buf);
        bytes.append(buf, static_cast<size_t>(in.gcount()));
    }
    // Blocks are appended whole: with a limit of 76, up to 4096 bytes can be here.
    if (bytes.size() > limit)
        bytes.resize(limit);
    return bytes;
}

bool WriteWholeFile(const std::string& path, const std::string& bytes)
{
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    if (!out)
        return false;
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    return static_cast<bool>(out.flush());
}

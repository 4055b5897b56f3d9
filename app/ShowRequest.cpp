/*
 * Builds and parses the request line, and derives the socket path it travels over. Encoder and
 * decoder share ValidToken, so a token that one writes is accepted by the other. While bytes
 * arrive, ShowRequestIncomplete tells whether to read on, and DecodeShowRequest judges the result.
 */
#include "app/ShowRequest.h"

#include <algorithm>

namespace {

constexpr std::string_view kVerb = "SHOW";
// A Unix socket address holds 108 bytes with the terminating zero.
constexpr size_t kMaxSocketPath = 107;

bool TokenByte(char c)
{
    return c > ' ' && c < 0x7f;
}

bool ValidToken(std::string_view token)
{
    // The 2 is for the space and the line feed: 512 - 4 - 2 leaves 506 bytes. An empty token
    // passes, so both callers check for that themselves.
    return token.size() <= kShowRequestMaxBytes - kVerb.size() - 2 && std::all_of(token.begin(), token.end(), TokenByte);
}

}  // namespace

std::string EncodeShowRequest(std::string_view token)
{
    std::string line(kVerb);
    if (!token.empty() && ValidToken(token)) {
        line += ' ';
        line += token;
    }
    line += '\n';
    return line;
}

std::optional<std::string> DecodeShowRequest(std::string_view bytes)
{
    const size_t end = bytes.find('\n');
    if (end == std::string_view::npos || end + 1 > kShowRequestMaxBytes)
        return std::nullopt;
    std::string_view line = bytes.substr(0, end);
    if (!line.empty() && line.back() == '\r')
        line.remove_suffix(1);
    if (line.substr(0, kVerb.size()) != kVerb)
        return std::nullopt;
    line.remove_prefix(kVerb.size());
    if (line.empty())
        return std::string();
    if (line.front() != ' ')
        return std::nullopt;
    line.remove_prefix(1);
    if (line.empty() || !ValidToken(line))
        return std::nullopt;
    return std::string(line);
}

bool ShowRequestIncomplete(std::string_view bytes)
{
    if (bytes.find('\n') != std::string_view::npos || bytes.size() >= kShowRequestMaxBytes)
        return false;
    // Compares only what has arrived: "SH" may still become a request, "SX" cannot.
    const size_t n = std::min(bytes.size(), kVerb.size());
    return bytes.substr(0, n) == kVerb.substr(0, n);
}

std::string ShowRequestSocketPath(const char* runtimeDir, std::string_view lockName)
{
    if (!runtimeDir || runtimeDir[0] != '/' || lockName.empty() || lockName.find('/') != std::string_view::npos)
        return {};
    std::string path(runtimeDir);
    if (path.back() != '/')
        path += '/';
    path += lockName;
    path += ".show";
    // A longer path is refused, since cutting it would name a different socket.
    if (path.size() > kMaxSocketPath)
        return {};
    return path;
}

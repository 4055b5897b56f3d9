// ChatBuffer: the chat stream cut into reads of steered sizes must give
// exactly the lines a plain split at CR LF gives, and hold no more than one
// line's worth of partial bytes.
#include <string>
#include <vector>

#include "FuzzCheck.h"
#include "chat/ChatBuffer.h"

namespace {

// The lines of a whole stream, split at CR LF, overlong ones left out.
std::vector<std::string> ExpectedLines(std::string_view stream)
{
    std::vector<std::string> lines;
    std::size_t start = 0;
    for (;;) {
        const std::size_t end = stream.find("\r\n", start);
        if (end == std::string_view::npos)
            break;
        if (end - start <= ChatBuffer::kMaxLineLength)
            lines.emplace_back(stream.substr(start, end - start));
        start = end + 2;
    }
    return lines;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    std::string_view input = FuzzBytes(data, size);
    // The first byte sets the read size (1..64), the second how often lines
    // are taken out between reads.
    const std::size_t readSize = FuzzTakeByte(input) % 64 + 1;
    const unsigned takeEvery = FuzzTakeByte(input) % 4 + 1;

    ChatBuffer buffer;
    std::vector<std::string> got;
    std::string_view rest = input;
    unsigned reads = 0;
    while (!rest.empty()) {
        const std::size_t n = std::min(readSize, rest.size());
        buffer.Append(rest.substr(0, n));
        rest.remove_prefix(n);
        FUZZ_CHECK(buffer.Partial().size() <= ChatBuffer::kMaxLineLength + 1);
        if (++reads % takeEvery == 0)
            while (auto line = buffer.TakeLine())
                got.push_back(std::move(*line));
    }
    while (auto line = buffer.TakeLine())
        got.push_back(std::move(*line));
    FUZZ_CHECK(!buffer.HasCompleteLine());
    FUZZ_CHECK(got == ExpectedLines(input));
    // What is left is the stream after its last CR LF.
    const std::size_t last = input.rfind("\r\n");
    const std::string_view tail = last == std::string_view::npos ? input : input.substr(last + 2);
    const std::size_t content = tail.size() - (!tail.empty() && tail.back() == '\r' ? 1 : 0);
    if (content > ChatBuffer::kMaxLineLength)
        FUZZ_CHECK(buffer.DroppingOverlongLine() && buffer.Partial().empty());
    else
        FUZZ_CHECK(buffer.Partial() == tail);
    return 0;
}

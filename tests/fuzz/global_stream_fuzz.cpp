// The global server link's receive side: the stream cut into reads of
// steered sizes gives the messages that decoding each NUL-ended message of
// the whole stream gives, and keeps at most one bounded partial message.
#include <vector>

#include "FuzzCheck.h"
#include "browser/GlobalMessage.h"
#include "browser/GlobalStreamBuffer.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    std::string_view input = FuzzBytes(data, size);
    const std::size_t readSize = FuzzTakeByte(input) % 64 + 1;

    GlobalStreamBuffer buffer;
    std::vector<GlobalMessage> got;
    for (std::string_view rest = input; !rest.empty();) {
        const std::size_t n = std::min(readSize, rest.size());
        buffer.Feed(rest.substr(0, n), got);
        rest.remove_prefix(n);
        FUZZ_CHECK(buffer.PendingSize() <= GlobalStreamBuffer::kMaxMessageSize);
    }

    std::vector<GlobalMessage> expected;
    std::size_t start = 0;
    for (std::size_t nul; (nul = input.find('\0', start)) != std::string_view::npos; start = nul + 1) {
        const std::string_view message = input.substr(start, nul - start);
        const auto decoded = DecodeGlobalMessage(message);
        if (decoded) {
            FUZZ_CHECK(static_cast<int>(decoded->type) == ReadGlobalMessageType(message));
            if (decoded->type != GlobalMessage::Listed)
                FUZZ_CHECK(decoded->address.empty() && decoded->port.empty());
            expected.push_back(*decoded);
        }
    }
    FUZZ_CHECK(got == expected);
    FUZZ_CHECK(buffer.PendingSize() == input.size() - start);
    // The number reader accepts anything; empty text is -1.
    FUZZ_CHECK(ReadGlobalNumber("") == -1);
    (void)ReadGlobalNumber(input);
    return 0;
}

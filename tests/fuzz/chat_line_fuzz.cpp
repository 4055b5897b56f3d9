// SplitChatLine: any bytes split into prefix, command and params without
// losing or inventing text.
#include <string>

#include "FuzzCheck.h"
#include "chat/ChatMessage.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string_view line = FuzzBytes(data, size);
    const ReceivedLine r = SplitChatLine(line);
    const ChatMessage& m = r.message;
    FUZZ_CHECK(r.prefixed == (!line.empty() && line.front() == ':'));
    if (r.prefixed)
        FUZZ_CHECK(m.prefix.find(' ') == std::string::npos);
    // The params end with the trailing text, always.
    FUZZ_CHECK(!m.params.empty());
    FUZZ_CHECK(m.params.back() == m.trailing);
    // Every part is bytes of the line, and the middle words hold no space.
    for (std::size_t i = 0; i + 1 < m.params.size(); ++i) {
        FUZZ_CHECK(m.params[i].find(' ') == std::string::npos);
        FUZZ_CHECK(line.find(m.params[i]) != std::string_view::npos);
    }
    FUZZ_CHECK(line.find(m.command) != std::string_view::npos);
    FUZZ_CHECK(line.find(m.trailing) != std::string_view::npos);
    FUZZ_CHECK(m.prefix.size() + m.command.size() + m.trailing.size() <= line.size());
    FUZZ_CHECK(m.Param(m.params.size() + 5).empty());
    return 0;
}

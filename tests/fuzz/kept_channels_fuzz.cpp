// The reader of the kept channels on any bytes: it never fails, keeps within
// its bounds, and what it read is written and read back the same.
#include <algorithm>
#include <string>

#include "FuzzCheck.h"
#include "chat/ChatLines.h"
#include "chat/KeptChannels.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string bytes(FuzzBytes(data, size));
    const KeptChannels kept = DecodeKeptChannels(bytes);
    FUZZ_CHECK(kept.channels.size() <= kMaxKeptChannels);
    for (const std::string& name : kept.channels) {
        FUZZ_CHECK(!name.empty() && name.size() <= kMaxKeptNameLength);
        FUZZ_CHECK(name.find_first_of(std::string(" ,\r\n\0", 5)) == std::string::npos);
    }
    FUZZ_CHECK(DecodeKeptChannels(EncodeKeptChannels(kept)) == kept);
    // Every kept name goes out in the JOIN lines, and nothing else does.
    std::size_t joined = 0;
    for (const std::string& line : JoinListLines(kept.channels)) {
        FUZZ_CHECK(line.rfind("JOIN ", 0) == 0 && line.size() >= 7);
        FUZZ_CHECK(line.find_first_of("\r\n") == line.size() - 2);
        joined += 1 + static_cast<std::size_t>(std::count(line.begin(), line.end(), ','));
    }
    FUZZ_CHECK(joined == kept.channels.size());
    return 0;
}

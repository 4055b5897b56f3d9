// The reader of the ignored nicks on any bytes: it never fails, keeps within
// its bounds, and what it read is written and read back the same.
#include <string>

#include "FuzzCheck.h"
#include "chat/IgnoredNicks.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string bytes(FuzzBytes(data, size));
    const IgnoredNicks list = IgnoredNicks::Decode(bytes);
    FUZZ_CHECK(list.Nicks().size() <= kMaxIgnoredNicks);
    for (const std::string& nick : list.Nicks()) {
        FUZZ_CHECK(!nick.empty() && nick.size() <= kMaxIgnoredNickLength);
        FUZZ_CHECK(nick.find_first_of(std::string(" ,\r\n\0", 5)) == std::string::npos);
        FUZZ_CHECK(list.Contains(nick, CaseMapping::Rfc1459));
    }
    FUZZ_CHECK(IgnoredNicks::Decode(list.Encode()).Nicks() == list.Nicks());
    return 0;
}

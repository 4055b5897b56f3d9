// The web address scanner: addresses lie inside the text, in order, without
// overlap, start with one of the accepted schemes or "www." (in any case),
// hold no white space or control byte and never end in trailing punctuation.
#include <string>

#include "FuzzCheck.h"
#include "chatui/WebAddress.h"

namespace {

bool StartsWith(std::string_view s, std::string_view p)
{
    if (s.size() < p.size())
        return false;
    for (std::size_t i = 0; i < p.size(); ++i)
        if ((s[i] >= 'A' && s[i] <= 'Z' ? s[i] - 'A' + 'a' : s[i]) != p[i])
            return false;
    return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string_view text = FuzzBytes(data, size);
    std::size_t last = 0;
    for (const WebAddress& a : FindWebAddresses(text)) {
        FUZZ_CHECK(a.begin >= last && a.begin < a.end && a.end <= text.size());
        last = a.end;
        const std::string_view address = text.substr(a.begin, a.end - a.begin);
        FUZZ_CHECK(StartsWith(address, "http://") || StartsWith(address, "https://") ||
                   StartsWith(address, "ftp://") || StartsWith(address, "www."));
        for (unsigned char c : address)
            FUZZ_CHECK(c > 0x20 && c != 0x7F);
        FUZZ_CHECK(std::string_view(".,;:!?'\"").find(address.back()) == std::string_view::npos);
        const std::string open = WebAddressToOpen(address);
        FUZZ_CHECK(!StartsWith(open, "www.") && open.size() >= address.size());
    }
    return 0;
}

// The running program's reader of a second start's request, on any bytes: a
// decoded request carries a token that travels as it came, and bytes that
// are still incomplete never decode.
#include <string>

#include "FuzzCheck.h"
#include "app/ShowRequest.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string bytes(FuzzBytes(data, size));
    const auto token = DecodeShowRequest(bytes);
    if (token) {
        FUZZ_CHECK(!ShowRequestIncomplete(bytes));
        FUZZ_CHECK(token->size() < kShowRequestMaxBytes);
        FUZZ_CHECK(DecodeShowRequest(EncodeShowRequest(*token)) == token);
    }
    if (ShowRequestIncomplete(bytes))
        FUZZ_CHECK(!token && bytes.size() < kShowRequestMaxBytes);
    return 0;
}

// The reader of the kept servers on any bytes: what it reads it writes back
// in a form that reads the same, it never holds more than its bounds, and
// every field it keeps survives the round trip byte for byte.
#include <string>

#include "FuzzCheck.h"
#include "browser/SavedServers.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string bytes(FuzzBytes(data, size));
    const auto saved = DecodeSavedServers(bytes);
    if (!saved)
        return 0;
    FUZZ_CHECK(saved->Recent().size() <= SavedServers::kMaxRecent);
    FUZZ_CHECK(saved->Favourites().size() <= SavedServers::kMaxFavourites);
    const std::string encoded = EncodeSavedServers(*saved);
    const auto again = DecodeSavedServers(encoded);
    FUZZ_CHECK(again.has_value());
    FUZZ_CHECK(*again == *saved);
    FUZZ_CHECK(EncodeSavedServers(*again) == encoded);
    // One line a server, and nothing but the fields' own words on it.
    size_t lines = 0;
    for (char c : encoded)
        lines += c == '\n';
    FUZZ_CHECK(lines == 1 + saved->Favourites().size() + saved->Recent().size());
    return 0;
}

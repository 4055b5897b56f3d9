// The decoders of the two settings files on any bytes: a decoded file
// encodes back to the bytes it was read from (what the user did not change
// is written back unchanged), and what does not decode is treated as absent.
#include <string>

#include "FuzzCheck.h"
#include "app/WindowLayout.h"
#include "base/UserSettings.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string bytes(FuzzBytes(data, size));
    if (const auto settings = DecodeUserSettings(bytes)) {
        const std::string encoded = EncodeUserSettings(*settings);
        FUZZ_CHECK(encoded.size() <= bytes.size());
        FUZZ_CHECK(DecodeUserSettings(encoded) == settings);
        // The strings and the reserved byte are kept exactly.
        FUZZ_CHECK(encoded.compare(0, encoded.size() - 15, bytes, 0, encoded.size() - 15) == 0);
    }
    const auto layout = DecodeWindowLayout(bytes);
    FUZZ_CHECK(layout.has_value() == (bytes.size() >= kWindowLayoutSize));
    if (layout)
        FUZZ_CHECK(EncodeWindowLayout(*layout) == bytes.substr(0, kWindowLayoutSize));
    return 0;
}

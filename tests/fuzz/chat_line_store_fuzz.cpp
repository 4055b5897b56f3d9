// The chat view's line store fed styled pieces: its text is the pieces' text
// with each "\r\n" starting a line, cut at the per-line bound, and every
// line's runs cover its text in order.
#include <string>
#include <vector>

#include "FuzzCheck.h"
#include "chatui/ChatLineStore.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    std::string_view input = FuzzBytes(data, size);
    ChatLineStore store;
    // Pieces are separated by 0xFF bytes; the byte after each separator
    // picks the piece's style.
    std::vector<std::string> expected{""};
    while (!input.empty()) {
        const std::uint8_t s = FuzzTakeByte(input);
        const std::size_t cut = input.find('\xFF');
        const std::string_view piece = input.substr(0, cut);
        input.remove_prefix(cut == std::string_view::npos ? input.size() : cut + 1);
        ChatRunStyle style;
        style.text = ChatRgb{static_cast<std::uint8_t>(s & 0xF0), static_cast<std::uint8_t>(s << 4), 0};
        style.flags = s & 7;
        store.Append(piece, style);
        for (std::size_t pos = 0;;) {
            const std::size_t br = piece.find("\r\n", pos);
            std::string& line = expected.back();
            const std::string_view part = piece.substr(pos, br == std::string_view::npos ? br : br - pos);
            line.append(part.substr(0, ChatLineStore::kMaxLineBytes - std::min(line.size(), ChatLineStore::kMaxLineBytes)));
            if (br == std::string_view::npos)
                break;
            expected.emplace_back();
            pos = br + 2;
        }
    }
    FUZZ_CHECK(store.LineCount() == expected.size());
    for (std::size_t i = 0; i < store.LineCount(); ++i) {
        const std::string_view text = store.LineText(i);
        FUZZ_CHECK(text == expected[i]);
        std::size_t at = 0;
        for (std::size_t r = 0; r < store.RunCount(i); ++r) {
            const ChatRun run = store.Run(i, r);
            FUZZ_CHECK(run.begin == at && run.end >= run.begin && run.end <= text.size());
            at = run.end;
        }
        FUZZ_CHECK(at == text.size());
    }
    FUZZ_CHECK(store.MemoryBytes() > 0);
    store.Clear();
    FUZZ_CHECK(store.LineCount() == 1 && store.LineText(0).empty());
    return 0;
}

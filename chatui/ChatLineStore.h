#pragma once
// The text of a chat view: lines of styled runs, kept compactly (the text of
// all lines in large shared blocks, a 12-byte record per run and a 16-byte
// record per line) so that a view can hold a million lines.
//
// Text arrives in pieces. "\r\n" inside a piece starts a new line (the line
// break stands before a line); text without it continues the last line.
// A fresh or cleared store holds one empty line.
#include <cstddef>
#include <cstdint>
#include <deque>
#include <memory>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "chatui/ChatColours.h"

enum ChatRunFlags : uint8_t {
    kRunBold = 1,
    kRunItalic = 2,
    kRunUnderline = 4,
    kRunStrike = 8,
    kRunMonospace = 16,
};

struct ChatRunStyle {
    ChatRgb text;
    ChatRgb background = kChatBackground;
    uint8_t flags = 0;  // ChatRunFlags
    bool operator==(const ChatRunStyle&) const = default;
};

struct ChatRun {
    size_t begin = 0;  // byte offsets into the line's text
    size_t end = 0;
    ChatRunStyle style;
};

class ChatLineStore {
public:
    // Bytes beyond this length of one line are not kept; a line of chat is
    // far shorter, and laying out megabytes in one line would stall the view.
    static constexpr size_t kMaxLineBytes = 64 * 1024;

    ChatLineStore();

    void Append(std::string_view piece, const ChatRunStyle& style);
    // Back to one empty line.
    void Clear();

    size_t LineCount() const { return lines_.size(); }
    std::string_view LineText(size_t line) const;
    size_t RunCount(size_t line) const;
    ChatRun Run(size_t line, size_t index) const;

    // Heap bytes held, reserved capacity included.
    size_t MemoryBytes() const;

private:
    struct Line {
        const char* text;
        uint32_t size;
        uint32_t runBegin;
    };
    struct PackedRun {
        uint32_t end;
        uint16_t text;
        uint16_t background;
        uint8_t flags;
    };

    void AppendToLastLine(std::string_view bytes, const ChatRunStyle& style);
    void StartLine();
    char* Reserve(size_t bytes);
    uint16_t ColourIndex(ChatRgb colour);

    std::vector<std::unique_ptr<char[]>> blocks_;
    size_t blockSize_ = 0;
    size_t blockUsed_ = 0;
    size_t blockBytes_ = 0;
    // Deques, not vectors: growing never copies what is already stored, so
    // a busy channel's millionth line costs what its first did.
    std::deque<Line> lines_;
    std::deque<PackedRun> runs_;
    std::vector<ChatRgb> colours_;
    std::unordered_map<uint32_t, uint16_t> colourIndex_;
};

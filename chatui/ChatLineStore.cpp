#include "chatui/ChatLineStore.h"

#include <algorithm>
#include <cstring>

namespace {

constexpr size_t kBlockBytes = 1 << 20;
constexpr std::string_view kLineBreak = "\r\n";

uint32_t Key(ChatRgb c)
{
    return (uint32_t{c.r} << 16) | (uint32_t{c.g} << 8) | c.b;
}

}  // namespace

ChatLineStore::ChatLineStore()
{
    Clear();
}

void ChatLineStore::Clear()
{
    // Everything goes, capacity included: a cleared view holds nothing.
    decltype(blocks_)().swap(blocks_);
    blockSize_ = blockUsed_ = blockBytes_ = 0;
    decltype(lines_)().swap(lines_);
    decltype(runs_)().swap(runs_);
    decltype(colours_)().swap(colours_);
    decltype(colourIndex_)().swap(colourIndex_);
    StartLine();
}

std::string_view ChatLineStore::LineText(size_t line) const
{
    const Line& l = lines_[line];
    return {l.text, l.size};
}

size_t ChatLineStore::RunCount(size_t line) const
{
    const size_t end = line + 1 < lines_.size() ? lines_[line + 1].runBegin : runs_.size();
    return end - lines_[line].runBegin;
}

ChatRun ChatLineStore::Run(size_t line, size_t index) const
{
    const size_t first = lines_[line].runBegin;
    const PackedRun& r = runs_[first + index];
    ChatRun run;
    run.begin = index == 0 ? 0 : runs_[first + index - 1].end;
    run.end = r.end;
    run.style = {colours_[r.text], colours_[r.background], r.flags};
    return run;
}

size_t ChatLineStore::MemoryBytes() const
{
    // A deque holds its elements in fixed chunks; the last chunk of each is
    // counted whole.
    constexpr size_t kChunk = 512;
    const auto chunked = [](size_t count, size_t size) {
        const size_t perChunk = size < kChunk ? kChunk / size : 1;
        return (count / perChunk + 1) * perChunk * size;
    };
    return blockBytes_ + chunked(lines_.size(), sizeof(Line)) + chunked(runs_.size(), sizeof(PackedRun)) +
           colours_.capacity() * sizeof(ChatRgb) + blocks_.capacity() * sizeof(blocks_[0]);
}

void ChatLineStore::Append(std::string_view piece, const ChatRunStyle& style)
{
    for (;;) {
        const size_t br = piece.find(kLineBreak);
        AppendToLastLine(piece.substr(0, br), style);
        if (br == std::string_view::npos)
            return;
        piece.remove_prefix(br + kLineBreak.size());
        StartLine();
    }
}

void ChatLineStore::StartLine()
{
    // A new line's text begins where the last one ends, so that the last
    // line is always the tail of the newest block.
    const char* at = blocks_.empty() ? nullptr : blocks_.back().get() + blockUsed_;
    lines_.push_back({at, 0, static_cast<uint32_t>(runs_.size())});
}

void ChatLineStore::AppendToLastLine(std::string_view bytes, const ChatRunStyle& style)
{
    Line& line = lines_.back();
    bytes = bytes.substr(0, kMaxLineBytes - std::min<size_t>(line.size, kMaxLineBytes));
    if (bytes.empty())
        return;
    char* dest = Reserve(bytes.size());
    std::memcpy(dest, bytes.data(), bytes.size());
    line.size += static_cast<uint32_t>(bytes.size());

    const uint16_t text = ColourIndex(style.text);
    const uint16_t background = ColourIndex(style.background);
    if (runs_.size() > line.runBegin) {
        PackedRun& last = runs_.back();
        if (last.text == text && last.background == background && last.flags == style.flags) {
            last.end = line.size;
            return;
        }
    }
    runs_.push_back({line.size, text, background, style.flags});
}

char* ChatLineStore::Reserve(size_t bytes)
{
    Line& line = lines_.back();
    if (blocks_.empty() || blockUsed_ + bytes > blockSize_) {
        // Move the growing last line to the front of a fresh block.
        const size_t size = std::max(kBlockBytes, line.size + bytes);
        // Not value-initialised: untouched parts of a block cost no memory.
        std::unique_ptr<char[]> block(new char[size]);
        if (line.size)
            std::memcpy(block.get(), line.text, line.size);
        line.text = block.get();
        blockUsed_ = line.size;
        blockSize_ = size;
        blockBytes_ += size;
        blocks_.push_back(std::move(block));
    }
    char* at = blocks_.back().get() + blockUsed_;
    if (line.size == 0)
        line.text = at;
    blockUsed_ += bytes;
    return at;
}

uint16_t ChatLineStore::ColourIndex(ChatRgb colour)
{
    const auto [it, added] = colourIndex_.try_emplace(Key(colour), static_cast<uint16_t>(colours_.size()));
    if (added) {
        if (colours_.size() > UINT16_MAX) {
            // Out of slots (only reachable with tens of thousands of distinct
            // caller colours): reuse the first one rather than grow.
            it->second = 0;
        } else {
            colours_.push_back(colour);
        }
    }
    return it->second;
}

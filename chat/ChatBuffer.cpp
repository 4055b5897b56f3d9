/*
 * Cuts incoming bytes into lines, however the reads happen to split them. Append walks a chunk
 * from LF to LF and passes each stretch to AddToPartial, which grows the unfinished line or, once
 * that is too long, only remembers whether the last byte was CR. A CR LF moves the partial line
 * into the queue, from which TakeLine hands it out; queuedBytes_ has to change with lines_ at both
 * ends.
 */
#include "chat/ChatBuffer.h"

void ChatBuffer::AddToPartial(std::string_view piece)
{
    // The piece is empty when a read starts with LF. droppedCr_ must then keep what the previous
    // read left, and back() needs at least one byte.
    if (piece.empty())
        return;
    if (dropping_) {
        droppedCr_ = piece.back() == '\r';
        return;
    }
    partial_.append(piece);
    // A final CR may still turn out to be half of the line's CR LF, so it
    // does not count against the limit until the next byte shows.
    const std::size_t content = partial_.size() - (partial_.back() == '\r' ? 1 : 0);
    if (content > kMaxLineLength) {
        dropping_ = true;
        ++overlongLines_;
        droppedCr_ = partial_.back() == '\r';
        std::string().swap(partial_);
    }
}

void ChatBuffer::Append(std::string_view bytes)
{
    while (!bytes.empty()) {
        const std::size_t lf = bytes.find('\n');
        if (lf == std::string_view::npos) {
            AddToPartial(bytes);
            return;
        }
        AddToPartial(bytes.substr(0, lf));
        // With "ab\r" and "\n" in two reads, the second finds LF at 0 and the CR still ending
        // partial_, so "ab" is queued.
        const bool endsLine = dropping_ ? droppedCr_ : (!partial_.empty() && partial_.back() == '\r');
        if (endsLine) {
            if (!dropping_) {
                partial_.pop_back();
                if (queuedBytes_ + partial_.size() > kMaxQueuedBytes) {
                    ++droppedLines_;
                } else {
                    queuedBytes_ += partial_.size();
                    lines_.push_back(std::move(partial_));
                }
            }
            partial_.clear();
            dropping_ = false;
            droppedCr_ = false;
        } else {
            AddToPartial("\n");  // a lone LF is part of the line
        }
        bytes.remove_prefix(lf + 1);
    }
}

std::optional<std::string> ChatBuffer::TakeLine()
{
    if (lines_.empty())
        return std::nullopt;
    std::string line = std::move(lines_.front());
    lines_.pop_front();
    queuedBytes_ -= line.size();
    return line;
}

std::size_t ChatBuffer::TakeDroppedLines()
{
    const std::size_t dropped = droppedLines_;
    droppedLines_ = 0;
    return dropped;
}

std::size_t ChatBuffer::TakeOverlongLines()
{
    const std::size_t overlong = overlongLines_;
    overlongLines_ = 0;
    return overlong;
}

void ChatBuffer::Clear()
{
    lines_.clear();
    queuedBytes_ = 0;
    std::string().swap(partial_);
    dropping_ = false;
    droppedCr_ = false;
    overlongLines_ = 0;
}

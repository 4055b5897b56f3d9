/*
 * Cuts the incoming bytes at each NUL and decodes the pieces, carrying an unfinished tail in
 * pending_ from one call to the next. The dropping_ flag carries over too, so an oversized message
 * is skipped across reads.
 */
#include "GlobalStreamBuffer.h"

void GlobalStreamBuffer::Complete(std::string_view message, std::vector<GlobalMessage>& out)
{
    if (auto m = DecodeGlobalMessage(message))
        out.push_back(std::move(*m));
}

void GlobalStreamBuffer::Feed(std::string_view bytes, std::vector<GlobalMessage>& out)
{
    size_t pos = 0;
    while (pos < bytes.size()) {
        const size_t nul = bytes.find('\0', pos);
        const bool ends = nul != std::string_view::npos;
        const std::string_view chunk = bytes.substr(pos, ends ? nul - pos : std::string_view::npos);
        pos = ends ? nul + 1 : bytes.size();

        // Tested before appending, so pending_ never passes the limit: 65,000 bytes pending and a
        // chunk of 600 exceed 65,536, and the message is dropped.
        if (!dropping_ && pending_.size() + chunk.size() > kMaxMessageSize) {
            pending_.clear();
            pending_.shrink_to_fit();
            dropping_ = true;
        }
        if (dropping_) {
            if (ends)
                dropping_ = false;
            continue;
        }
        if (!ends) {
            pending_ += chunk;
        } else if (pending_.empty()) {
            // A message that arrived whole is decoded from the caller's bytes, without a copy into
            // pending_.
            Complete(chunk, out);
        } else {
            pending_ += chunk;
            Complete(pending_, out);
            pending_.clear();
        }
    }
}

void GlobalStreamBuffer::Clear()
{
    pending_.clear();
    dropping_ = false;
}

#pragma once
// The receive side of the global server link: bytes in as they arrive,
// decoded messages out. Messages end with a NUL byte; the bytes after the
// last NUL wait for the next read. At most one incomplete message is kept,
// and none larger than kMaxMessageSize: a longer one is dropped whole (up
// to its NUL), so a peer that never sends a NUL cannot make us grow.
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "browser/GlobalMessage.h"

class GlobalStreamBuffer {
public:
    static constexpr size_t kMaxMessageSize = 64u << 10;

    // Appends the bytes (NULs included) and adds every completed message
    // that is not to be ignored to out, in stream order.
    void Feed(std::string_view bytes, std::vector<GlobalMessage>& out);

    // Forgets the incomplete message (a new connection starts afresh).
    void Clear();

    size_t PendingSize() const { return pending_.size(); }

private:
    void Complete(std::string_view message, std::vector<GlobalMessage>& out);

    std::string pending_;
    bool dropping_ = false;  // inside a message that was too long
};

#pragma once
// What the messages of the global server do to the server directory:
// listed servers are added (once per address and port) and queried,
// changed ones queried again, removed ones erased with their rows.
#include <cstdint>
#include <vector>

#include "browser/GlobalMessage.h"

class ServerDirectory;

// The views and the status query, as seen from the link.
class GlobalLinkSink {
public:
    virtual ~GlobalLinkSink() = default;
    // The server at this directory index is to be asked for its status.
    virtual void QueryServer(int index) = 0;
    // These rows (ascending, numbered as they are now) are about to be
    // removed; their records are still in the directory when this is called.
    virtual void DeleteServerRows(const std::vector<int32_t>& rows) = 0;
};

// Applies the messages in order. A run of removal messages is carried out
// as one removal, which gives the same result as removing the servers one
// by one but renumbers the directory once rather than once per server.
void ApplyGlobalMessages(ServerDirectory& directory, const std::vector<GlobalMessage>& messages,
                         GlobalLinkSink& sink);

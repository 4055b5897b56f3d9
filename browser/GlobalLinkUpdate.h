#pragma once
// What the messages of the global server do to the server directory:
// listed servers are added (once per address and port) and queried,
// changed ones queried again, removed ones erased with their rows.
#include <cstddef>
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
    // These rows went, in this order, each numbered as the list stood after
    // the ones before it went (their records are gone already).
    virtual void DeleteServerRows(const std::vector<int32_t>& rows) = 0;
    // A listed server was not added: the directory holds maxServers.
    virtual void DirectoryFull() = 0;
};

// Applies the messages in order, each in logarithmic time. The rows that go
// are reported once, after the last message: in between, rows only ever go
// (a row comes with a status reply, never with a message).
void ApplyGlobalMessages(ServerDirectory& directory, const std::vector<GlobalMessage>& messages,
                         GlobalLinkSink& sink, size_t maxServers);

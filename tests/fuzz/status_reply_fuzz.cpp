// The status reply reader on any datagram, and the acceptance of a reply by
// a directory that knows the sender: never a read past the datagram, never
// more players than the reply may carry, and a reply from an unknown sender
// changes nothing.
#include <chrono>
#include <string>

#include "FuzzCheck.h"
#include "browser/ServerDirectory.h"
#include "browser/StatusReply.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string_view datagram = FuzzBytes(data, size).substr(0, kMaxStatusReply);
    const ServerStatus status = ParseStatusReply(datagram);
    FUZZ_CHECK(status.playerCount >= 0 && status.playerCount <= kMaxPlayerRecords);
    FUZZ_CHECK(status.players.size() == static_cast<std::size_t>(status.playerCount));
    FUZZ_CHECK(ParseStatusReply(datagram) == status);
    FUZZ_CHECK(StoredStatus(status).Decode() == status);
    // What the directory stores (read in place, no strings) is what the
    // parsed status holds.
    FUZZ_CHECK(StoredStatus(ReadStatusReply(datagram)).Decode() == status);

    ServerDirectory directory;
    directory.AddServer(1, "127.0.0.1", status.hostPort);
    const auto now = QueryWatch::Clock::now();
    FUZZ_CHECK(AcceptStatusReply(directory, datagram, "127.0.0.2", now) == -1);
    const int index = AcceptStatusReply(directory, datagram, "127.0.0.1", now);
    FUZZ_CHECK(index == -1 || index == 0);
    if (index == 0) {
        ServerStatus stored = directory.Server(0).status.Decode();
        FUZZ_CHECK(stored.ipAddress == "127.0.0.1" && !stored.ping.empty());
        stored.ipAddress.clear();
        stored.ping.clear();
        FUZZ_CHECK(stored == status);
    }
    FUZZ_CHECK(directory.Count() == 1);
    return 0;
}

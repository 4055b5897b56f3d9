#pragma once
// Requests that other clients put inside a message between two 0x01 bytes
// ("\x01VERSION\x01"), and the answers this client gives by NOTICE.
#include <cstddef>
#include <ctime>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>

struct CtcpRequest {
    std::string command;   // as sent, e.g. "VERSION"
    std::string argument;  // the text after the command's space, if any
};

// The request in a message text that starts with 0x01 (the closing 0x01 may
// be missing); nothing for other texts and for "ACTION", which is a message.
std::optional<CtcpRequest> ReadCtcpRequest(std::string_view text);

// The NOTICE text that answers a request ("\x01VERSION ...\x01"), or
// nothing for requests this client does not answer. localTime: the time
// as the TIME answer shows it.
std::optional<std::string> CtcpAnswer(const CtcpRequest& request, const std::string& version,
                                      const std::string& localTime);

// At most one answer a second to each sender, so that a flood of requests
// cannot make the link flood the server (which would drop it). The table of
// senders is bounded: past kMaxSenders, entries older than a second go.
class CtcpAnswerLimit {
public:
    static constexpr std::size_t kMaxSenders = 256;
    // foldedSender: the sender's nick as the server compares it.
    bool MayAnswer(const std::string& foldedSender, std::time_t now);

private:
    std::unordered_map<std::string, std::time_t> lastAnswer_;
};

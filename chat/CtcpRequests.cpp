/*
 * Parses a marked request out of a message, builds the reply text and limits how often a sender
 * gets one. The three parts don't call each other: the caller asks MayAnswer and passes in the
 * version and time.
 */
#include "chat/CtcpRequests.h"

#include <algorithm>

std::optional<CtcpRequest> ReadCtcpRequest(std::string_view text)
{
    if (text.empty() || text.front() != '\x01')
        return std::nullopt;
    text.remove_prefix(1);
    const std::size_t end = text.find('\x01');
    if (end != std::string_view::npos)
        text = text.substr(0, end);
    // Without a space, find gives npos, and substr(0, npos) takes the whole text as the command.
    const std::size_t space = text.find(' ');
    CtcpRequest request;
    request.command.assign(text.substr(0, space));
    if (space != std::string_view::npos)
        request.argument.assign(text.substr(space + 1));
    if (request.command.empty() || request.command == "ACTION")
        return std::nullopt;
    return request;
}

std::optional<std::string> CtcpAnswer(const CtcpRequest& request, const std::string& version,
                                      const std::string& localTime)
{
    std::string body;
    if (request.command == "VERSION")
        body = "VERSION " + version;
    else if (request.command == "PING")
        body = request.argument.empty() ? "PING" : "PING " + request.argument;
    else if (request.command == "TIME")
        body = "TIME " + localTime;
    else
        return std::nullopt;
    return "\x01" + body + "\x01";
}

bool CtcpAnswerLimit::MayAnswer(const std::string& foldedSender, std::time_t now)
{
    const auto found = lastAnswer_.find(foldedSender);
    if (found != lastAnswer_.end()) {
        // With the last answer at 100, a request at 100 is refused and one at 101 answered. A
        // clock set back to 90 also answers and stores 90, so nobody waits for the old time to
        // return.
        if (now >= found->second && now - found->second < 1)
            return false;
        found->second = now;
        return true;
    }
    if (lastAnswer_.size() >= kMaxSenders) {
        std::erase_if(lastAnswer_, [now](const auto& entry) { return now < entry.second || now - entry.second >= 1; });
        // When all 256 entries are from the current second, a new sender gets no answer, but those
        // in the table are still served.
        if (lastAnswer_.size() >= kMaxSenders)
            return false;
    }
    lastAnswer_.emplace(foldedSender, now);
    return true;
}

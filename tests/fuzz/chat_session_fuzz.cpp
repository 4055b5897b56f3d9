// The chat session fed a whole server conversation in reads of steered
// sizes, through the recording view: every handle it uses must be alive,
// the user lists must match its records and the receive buffer stays
// bounded. Nickname prompts answer from a steered pool, and some of them
// take in the next read, as a nested event loop does.
#include <ctime>
#include <optional>
#include <string>

#include "FuzzCheck.h"
#include "base/CivilTime.h"
#include "chat/ChatSession.h"
#include "unit/chat/FixedChatClock.h"
#include "unit/chat/RecordingView.h"

namespace {

void CheckConsistent(const ChatSession& session, const RecordingView& view)
{
    FUZZ_CHECK(view.violations.empty());
    for (const ChannelEntry& e : session.JoinedChannels()) {
        FUZZ_CHECK(view.PageAlive(e.page));
        std::vector<std::string> lines;
        for (const ChannelUser& u : e.users)
            lines.push_back(u.prefix + u.nick);
        FUZZ_CHECK(view.UserTexts(e.page) == lines);
    }
    for (const PrivateWindow& w : session.PrivateWindows())
        FUZZ_CHECK(view.PrivateAlive(w.window));
    FUZZ_CHECK(session.Buffer().Partial().size() <= ChatBuffer::kMaxLineLength + 1);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    std::string_view input = FuzzBytes(data, size);
    const std::size_t readSize = FuzzTakeByte(input) % 128 + 1;
    const std::uint8_t steer = FuzzTakeByte(input);

    RecordingView view("[22:13:20] ");
    ChatSession session(view, view, view, FixedClock());
    view.connected = true;
    session.ConnectChat();
    session.ChatConnected();

    std::string_view rest = input;
    auto nextRead = [&] {
        const std::string_view read = rest.substr(0, std::min(readSize, rest.size()));
        rest.remove_prefix(read.size());
        return read;
    };
    int depth = 0;
    unsigned modals = 0;
    view.duringModal = [&](const std::string&) {
        ++modals;
        if ((steer & 1) && depth == 0 && !rest.empty()) {
            ++depth;
            session.ChatInput(nextRead());
            --depth;
        }
    };
    static const std::optional<std::string> kAnswers[] = {std::nullopt, std::string(), std::string("newnick"),
                                                          std::string("me")};
    while (!rest.empty()) {
        view.answers.assign(2, kAnswers[(steer >> 1) % std::size(kAnswers)]);
        session.ChatInput(nextRead());
        CheckConsistent(session, view);
        view.calls.clear();
    }
    // The link goes; the windows and records stay consistent.
    session.ChatLost();
    CheckConsistent(session, view);
    return 0;
}

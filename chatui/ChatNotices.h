#pragma once
// When a chat line earns a desktop notification, and what it says: a private
// message or action, and a channel line that names the user's nickname as a
// word, while the conversation's window is not the active one. At most one
// notification per conversation within a few seconds. Also the count of
// private conversations with lines the user has not seen yet, for the tray.
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <deque>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <string_view>

// A PRIVMSG as received; all fields are bytes from the wire.
struct ReceivedChatMessage {
    std::string_view sender;  // the sender's nick
    std::string_view target;  // a channel ("#...") or the user's own nick
    std::string_view text;    // the message, or the action's text without its markers
    bool action = false;
    std::string_view ownNick;
    // The window of this conversation is the active window: the private
    // window of the sender, or the main window for a channel.
    bool conversationActive = false;
};

struct ChatNotice {
    std::string conversation;  // the channel name or the peer's nick (bytes)
    bool privateConversation = false;
    std::string title;         // UTF-8
    std::string body;          // UTF-8, plain text
    bool operator==(const ChatNotice&) const = default;
};

// Longest body, in bytes, before the ellipsis of a cut text.
inline constexpr std::size_t kNoticeBodyLimit = 300;

// The notification for a message, or nothing when it earns none.
std::optional<ChatNotice> NoticeFor(const ReceivedChatMessage& message);

// Whether `text` names `nick` as a word: not as part of a longer nickname.
// Letters compare in any ASCII case; format codes in the text count as breaks.
bool MentionsNick(std::string_view text, std::string_view nick);

// The text a notification shows: format codes taken out, bytes that are not
// UTF-8 read as Windows-1252, line breaks as spaces; longer than `limit`
// bytes, it is cut after the last whole character that fits and ends in an
// ellipsis.
std::string NoticeBody(std::string_view text, std::size_t limit = kNoticeBodyLimit);

// At most one notification per conversation in every `gap`.
class NoticeThrottle {
public:
    using Clock = std::chrono::steady_clock;
    explicit NoticeThrottle(Clock::duration gap = std::chrono::seconds(5)) : gap_(gap) {}
    // True when a notification for `conversation` may be shown `now`; it is
    // then counted as shown.
    bool Allow(const std::string& conversation, Clock::time_point now);
    std::size_t Tracked() const { return lastShown_.size(); }

private:
    Clock::duration gap_;
    std::map<std::string, Clock::time_point> lastShown_;
};

// All notifications together, beyond the per-conversation rule: a burst of
// at most `burst`, then one more every `refill`, and never more than
// `perMinute` in any minute. After the notification service failed, none
// for `backoff`: each try at a service that is not there costs (a bus
// auto-launch, a call that waits for its time-out).
class NoticeRate {
public:
    using Clock = std::chrono::steady_clock;
    struct Limits {
        int burst = 3;
        Clock::duration refill = std::chrono::seconds(2);
        std::size_t perMinute = 10;
        Clock::duration backoff = std::chrono::minutes(5);
    };
    NoticeRate() : NoticeRate(Limits{}) {}
    explicit NoticeRate(Limits limits) : limits_(limits), tokens_(limits.burst) {}
    // True when a notification may go out `now`; it is then counted.
    bool Allow(Clock::time_point now);
    // The service failed `now`. True the first time only, when it is to be
    // said.
    bool Failed(Clock::time_point now);

private:
    Limits limits_;
    double tokens_;
    std::optional<Clock::time_point> refilled_;
    std::deque<Clock::time_point> lastMinute_;
    std::optional<Clock::time_point> failedAt_;
    bool said_ = false;
};

// Private conversations whose window got a line while it was not active,
// until the window is activated or closed. Windows are told apart by a key of
// the caller's (the window's identity, which survives the peer's nick change).
class UnreadConversations {
public:
    void MarkUnread(std::uintptr_t window) { unread_.insert(window); }
    void MarkRead(std::uintptr_t window) { unread_.erase(window); }
    std::size_t Count() const { return unread_.size(); }

private:
    std::set<std::uintptr_t> unread_;
};

// The tray icon's tooltip: empty while nothing is unread; mentions are the
// lines naming the user on channel pages not looked at since.
std::string UnreadTooltip(std::size_t unreadPrivateConversations, std::size_t mentions = 0);

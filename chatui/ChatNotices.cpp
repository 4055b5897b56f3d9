/*
 * Decides whether a received chat line earns a notification, words its title and body, and limits
 * how often notifications go out. Wording a notice keeps no state: format codes are taken out
 * first, the bytes then become valid UTF-8, and only then is the body cut to length. The two
 * limiters do keep state and take the time from their caller. A true answer from either one is
 * already booked as a shown notification, so asking without showing uses up the allowance.
 */
#include "chatui/ChatNotices.h"

#include <algorithm>
#include <vector>

#include "base/AsciiCase.h"
#include "base/TextBytes.h"
#include "chatui/FormatCodes.h"

namespace {

// Characters a nickname may hold besides letters and digits.
bool IsNickChar(char c)
{
    const unsigned char u = static_cast<unsigned char>(c);
    if ((u >= 'a' && u <= 'z') || (u >= 'A' && u <= 'Z') || (u >= '0' && u <= '9'))
        return true;
    return std::string_view("[]\\`_^{|}-").find(c) != std::string_view::npos;
}

// The text without format codes: the pieces that would be written, joined.
std::string PlainText(std::string_view text)
{
    std::vector<FormatPiece> pieces;
    ReadFormatCodes(text, kChannelResetCode, pieces);
    std::string plain;
    for (const FormatPiece& piece : pieces)
        plain.append(piece.text);
    // The other reset byte too: whichever window, no code shows.
    std::string out;
    for (char c : plain)
        if (c != kPrivateResetCode)
            out += c;
    return out;
}

}  // namespace

bool MentionsNick(std::string_view text, std::string_view nick)
{
    if (nick.empty() || text.size() < nick.size())
        return false;
    // Goes on after a hit inside a longer nickname, since a later one may stand alone: for "bob",
    // the text "bobby, bob" fails at 0 and matches at 7.
    for (std::size_t at = 0; at + nick.size() <= text.size(); ++at) {
        if (!EqualsIgnoringAsciiCase(text.substr(at, nick.size()), nick))
            continue;
        const bool startsWord = at == 0 || !IsNickChar(text[at - 1]);
        const std::size_t end = at + nick.size();
        const bool endsWord = end == text.size() || !IsNickChar(text[end]);
        if (startsWord && endsWord)
            return true;
    }
    return false;
}

std::string NoticeBody(std::string_view text, std::size_t limit)
{
    const std::string shown = DisplayUtf8(PlainText(text));  // valid UTF-8
    std::string body;
    // Takes one character per turn and tests the limit before adding it. The ellipsis comes on top
    // of the limit, so a cut body can be three bytes longer than it.
    for (std::size_t i = 0; i < shown.size();) {
        const unsigned char c = static_cast<unsigned char>(shown[i]);
        // The lead byte gives the length, which relies on the text being valid UTF-8: 0xC3 shifted
        // right by five is 6, hence two bytes.
        const std::size_t length = c < 0x80 ? 1 : (c >> 5) == 0x6 ? 2 : (c >> 4) == 0xE ? 3 : (c >> 3) == 0x1E ? 4 : 1;
        std::string piece;
        if (c < 0x20)
            piece = " ";  // line breaks and control bytes would only disturb the layout
        else
            piece = shown.substr(i, length);
        // Whole characters only.
        if (body.size() + piece.size() > limit)
            return body + "\xE2\x80\xA6";  // an ellipsis
        body += piece;
        i += length;
    }
    return body;
}

std::optional<ChatNotice> NoticeFor(const ReceivedChatMessage& m)
{
    // The user's own lines earn nothing; the nicknames are compared byte for byte here.
    if (m.conversationActive || m.sender.empty() || m.ownNick.empty() || m.sender == m.ownNick)
        return std::nullopt;
    const bool channel = !m.target.empty() && m.target.front() == '#';
    if (!channel && m.target != m.ownNick)
        return std::nullopt;
    if (channel && !MentionsNick(PlainText(m.text), m.ownNick))
        return std::nullopt;

    ChatNotice notice;
    notice.privateConversation = !channel;
    // A private message has the user's own nick as its target, so the sender names the
    // conversation. It stays in wire bytes as a key; only the title is converted for display.
    notice.conversation = std::string(channel ? m.target : m.sender);
    const std::string sender = DisplayUtf8(m.sender);
    notice.title = channel ? sender + " in " + DisplayUtf8(m.target) : sender;
    if (m.action)
        notice.body = NoticeBody(std::string(m.sender) + " " + std::string(m.text));
    else
        notice.body = NoticeBody(m.text);
    return notice;
}

bool NoticeThrottle::Allow(const std::string& conversation, Clock::time_point now)
{
    // Entries whose gap is over say nothing any more; dropping them keeps
    // the map as small as the number of recent conversations.
    for (auto it = lastShown_.begin(); it != lastShown_.end();)
        it = (now - it->second >= gap_) ? lastShown_.erase(it) : std::next(it);
    // After the sweep, an entry still present is within its gap. A refusal leaves its time alone,
    // so a busy conversation is not silenced for longer.
    if (lastShown_.count(conversation))
        return false;
    lastShown_[conversation] = now;
    return true;
}

bool NoticeRate::Allow(Clock::time_point now)
{
    if (failedAt_ && now - *failedAt_ < limits_.backoff)
        return false;
    failedAt_.reset();
    // Tokens grow in fractions, and a refused call keeps what it gained. With a refill of two
    // seconds and no tokens left, a call after one second finds 0.5 and is refused; one a second
    // later finds 1.0 and passes.
    if (refilled_) {
        const double gained = std::chrono::duration<double>(now - *refilled_) /
                              std::chrono::duration<double>(limits_.refill);
        tokens_ = std::min<double>(limits_.burst, tokens_ + std::max(0.0, gained));
    }
    refilled_ = now;
    while (!lastMinute_.empty() && now - lastMinute_.front() >= std::chrono::minutes(1))
        lastMinute_.pop_front();
    // Both limits are tested before either is charged, so a refusal costs no token and no place in
    // the minute.
    if (tokens_ < 1.0 || lastMinute_.size() >= limits_.perMinute)
        return false;
    tokens_ -= 1.0;
    lastMinute_.push_back(now);
    return true;
}

bool NoticeRate::Failed(Clock::time_point now)
{
    failedAt_ = now;
    // Nothing sets this flag back, so later failures restart the backoff but return false.
    const bool first = !said_;
    said_ = true;
    return first;
}

std::string UnreadTooltip(std::size_t count, std::size_t mentions)
{
    std::string text;
    if (count == 1)
        text = "1 unread private conversation";
    else if (count > 1)
        text = std::to_string(count) + " unread private conversations";
    if (mentions > 0) {
        if (!text.empty())
            text += ", ";
        text += mentions == 1 ? std::string("1 mention") : std::to_string(mentions) + " mentions";
    }
    return text;
}

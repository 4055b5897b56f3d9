// The chat link: connecting, registering, disconnecting, and cutting the
// received bytes into lines.
#include <algorithm>

#include "base/HostLookup.h"
#include "chat/ChatLines.h"
#include "chat/ChatLinkPort.h"
#include "chat/ChatSession.h"
#include "chat/ChatSettings.h"
#include "chat/ChatView.h"
#include "chat/StatusTexts.h"

ChatSession::ChatSession(ChatView& view, ChatLinkPort& link, ChatSettings& settings, ChatClock clock)
    : view_(view), link_(link), settings_(settings), clock_(std::move(clock))
{
}

std::string ChatSession::ChatTimestamp() const
{
    const std::time_t now = clock_.now();
    if (now != stampTime_ || stampText_.empty()) {
        stampText_ = FormatChatTime(clock_, now, kChatTimestampFormat);
        stampTime_ = now;
    }
    return stampText_;
}

std::string ChatSession::Line(std::string_view text) const
{
    std::string line = "\r\n" + ChatTimestamp();
    line.append(text);
    return line;
}

bool ChatSession::ToCurrentPage(const std::string& line, ChatStyle style)
{
    if (!view_.HasCurrentPage())
        return false;
    view_.AppendToCurrentPage(line, style);
    return true;
}

void ChatSession::AlertOnPage(const std::string& line)
{
    if (!ToCurrentPage(line, ChatStyle::Alert))
        view_.AppendToPage(view_.CreateNotificationPage(), line, ChatStyle::Alert);
}

void ChatSession::ShowAlertLine(const std::string& text, bool createPage)
{
    const std::string line = Line(text);
    view_.AppendToStatus(line, ChatStyle::Alert);
    if (createPage)
        AlertOnPage(line);
    else
        ToCurrentPage(line, ChatStyle::Alert);
}

void ChatSession::ConnectChat()
{
    if (reconnect_.Waiting()) {
        reconnect_.Cancel();
        view_.ShowReconnectWaiting(false);
    }
    StartLink();
}

void ChatSession::StartLink()
{
    if (settings_.Nickname().empty()) {
        view_.ShowError("No name specified");
        view_.ShowOptionsDialog();
        view_.ShowChatLinkState(false);
        return;
    }
    chatRegistered_ = false;
    ++linkEpoch_;
    pendingNicknameCaption_.reset();
    // Bytes still held belong to the link before: a partial line would
    // otherwise be glued to the new link's first line (its welcome).
    chatBuffer_.Clear();
    closeAfterLines_ = false;
    toldDroppedLines_ = false;
    toldOverlongLine_ = false;
    registeringSince_.reset();
    // Another server may have other rules; until it tells them, the
    // classic ones hold.
    features_ = ServerFeatures();
    for (ChannelEntry& entry : joinedChannels_)
        SetCaseMapping(entry, features_.caseMapping);
    view_.ShowChatLinkState(true);
    link_.StartConnect();
}

void ChatSession::DisconnectChat()
{
    const bool waiting = reconnect_.Waiting();
    reconnect_.Reset();
    if (waiting) {
        // Only the wait was left: the link is down already and said so.
        view_.ShowReconnectWaiting(false);
        view_.ShowChatLinkState(false);
        return;
    }
    CloseChatLink();
}

void ChatSession::LinkDropped()
{
    CloseChatLink();
    // Without a nickname a connect would only ask for one, again and again.
    if (settings_.Nickname().empty())
        return;
    const std::time_t wait = reconnect_.Schedule(clock_.now());
    ShowAlertLine("Connecting again in " + std::to_string(wait) + " seconds.", true);
    view_.ShowReconnectWaiting(true);
}

void ChatSession::CloseChatLink()
{
    ++linkEpoch_;
    registeringSince_.reset();
    closeAfterLines_ = false;
    pendingNicknameCaption_.reset();
    for (std::size_t i = 0; i < joinedChannels_.size(); ++i) {
        view_.DeleteAllUserItems(joinedChannels_[i].page);
        ClearUsers(joinedChannels_[i]);
        view_.ShowPageJoined(joinedChannels_[i].page, false);
    }
    const std::string line = Line(StatusTexts::DisconnectedFromServer);
    view_.AppendToStatus(line, ChatStyle::Alert);
    AlertOnPage(line);
    view_.ShowChatLinkState(false);
    link_.CloseLink();
}

void ChatSession::ChatConnected()
{
    const std::string line = Line(StatusTexts::ConnectedToServer);
    view_.AppendToStatus(line, ChatStyle::Alert);
    ToCurrentPage(line, ChatStyle::Alert);
    registeringSince_ = clock_.now();
    link_.Write(RegistrationLines(settings_.Nickname()));
}

void ChatSession::Tick()
{
    if (reconnect_.Due(clock_.now())) {
        view_.ShowReconnectWaiting(false);
        StartLink();
        return;
    }
    if (!registeringSince_ || chatRegistered_ || !link_.IsConnected())
        return;
    const std::time_t now = clock_.now();
    // A clock set back restarts the wait rather than never ending it.
    if (now < *registeringSince_) {
        registeringSince_ = now;
        return;
    }
    if (now - *registeringSince_ < kRegistrationSeconds)
        return;
    ShowAlertLine("No answer from the chat server within 60 seconds.", true);
    LinkDropped();
}

void ChatSession::ChatInput(std::string_view bytes)
{
    chatBuffer_.Append(bytes);
    if (chatBuffer_.TakeDroppedLines() > 0 && !toldDroppedLines_) {
        view_.AppendToStatus(Line("Too many lines waiting: further lines from the server were dropped."),
                             ChatStyle::Alert);
        toldDroppedLines_ = true;
    }
    if (chatBuffer_.TakeOverlongLines() > 0 && !toldOverlongLine_) {
        view_.AppendToStatus(Line("A line from the server longer than 1 MiB was dropped."), ChatStyle::Alert);
        toldOverlongLine_ = true;
    }
    ProcessChatBuffer();
    if (!chatBuffer_.HasCompleteLine())
        toldDroppedLines_ = false;
    // The server ended the link with ERROR: the lines that came with it
    // have been shown, and the user sees the link go.
    if (closeAfterLines_) {
        closeAfterLines_ = false;
        if (link_.IsConnected())
            LinkDropped();
    }
}

void ChatSession::ChatLost()
{
    // A lost notification after the wait began (a connect that failed
    // twice over) counts once.
    if (!reconnect_.Waiting())
        LinkDropped();
}

void ChatSession::RejoinChannels()
{
    std::vector<std::string> names;
    for (const ChannelEntry& entry : joinedChannels_)
        names.push_back(entry.name);
    for (const std::string& name : joinAfterWelcome_)
        if (!FindChannelEntry(name) &&
            std::none_of(names.begin(), names.end(),
                         [&](const std::string& n) { return SameName(n, name, features_.caseMapping); }))
            names.push_back(name);
    joinAfterWelcome_.clear();
    for (const std::string& line : JoinListLines(names))
        link_.Write(line);
}

void ChatSession::ChatLookingUp(const std::string& host)
{
    view_.AppendToStatus(Line("Looking up " + host + "\u2026"), ChatStyle::Alert);
}

void ChatSession::ChatLookupFailed(const std::string& host, bool timedOut)
{
    view_.AppendToStatus(Line(timedOut ? "No answer looking up " + host + " within " +
                                             std::to_string(HostLookup::kLimit.count()) + " s."
                                       : "Could not look up " + host + "."),
                         ChatStyle::Alert);
    DisconnectChat();
}

void ChatSession::ProcessChatBuffer()
{
    // Each line leaves the buffer before it is handled: a dialog opened
    // while handling it may run this loop again for later input, and the
    // nested run must neither see this line nor skip any other.
    for (;;) {
        std::optional<std::string> line = chatBuffer_.TakeLine();
        if (!line)
            return;
        HandleLine(*line);
    }
}

void ChatSession::HandleLine(const std::string& line)
{
    const ReceivedLine received = SplitChatLine(line);
    const ChatMessage& m = received.message;
    if (received.prefixed) {
        // A lone ":" or a prefix with nothing after it says nothing.
        if (!m.command.empty())
            DispatchChatMessage(m);
        return;
    }
    if (m.command == "PING") {
        // The token is echoed whether or not it was written after " :";
        // servers refuse a PONG without it and drop the link at the timeout.
        const std::string& token = !m.trailing.empty() || m.params.size() < 2 ? m.trailing : m.params.front();
        link_.Write(PongLine(token));
    } else if (m.command == "ERROR") {
        HandleError(m);
    }
}

void ChatSession::HandleError(const ChatMessage& message)
{
    const std::string line = Line(message.trailing);
    AlertOnPage(line);
    view_.AppendToStatus(line, ChatStyle::Alert);
    closeAfterLines_ = true;
}

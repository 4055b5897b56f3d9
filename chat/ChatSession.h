#pragma once
// The chat client's protocol side: the link state, the receive buffer, the
// lists of channel pages and private windows, and what every received line,
// typed line and chat command means. It acts on the program only through
// ChatView (windows), ChatLinkPort (the link) and ChatSettings, and never
// includes a window header.
//
// The chat socket hands its notifications (ChatConnected, ChatInput,
// ChatLost) to it; the chat windows hand it the Enter key of the input
// lines and their own notifications, the main window the chat menu
// commands. The handling of received lines and the window lists are its
// own business (the private part below).
#include <cstddef>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "base/ReconnectBackoff.h"
#include "chat/ChatBuffer.h"
#include "chat/ChatHandles.h"
#include "chat/ChatMessage.h"
#include "chat/ChatStyle.h"
#include "chat/ChatTime.h"
#include "chat/CtcpRequests.h"
#include "chat/IgnoredNicks.h"
#include "chat/InputLineOutcome.h"
#include "chat/JoinedChannels.h"
#include "chat/PrivateWindows.h"
#include "chat/ServerFeatures.h"

class ChatLinkPort;
class ChatSettings;
class ChatView;


class ChatSession {
public:
    // Every window costs memory and the notebook's tabs cost time per page,
    // and both can be opened by the server alone (forced joins, messages
    // from ever new senders). Past these counts a JOIN opens no page and a
    // new sender's private lines go to the status window; one status line
    // says so each time the bound is reached.
    static constexpr std::size_t kMaxChannelPages = 100;
    static constexpr std::size_t kMaxPrivateWindows = 100;
    // A server that takes the connection but never welcomes the user would
    // leave the chat blank; past this many seconds without a 001 the link
    // is closed and the user told.
    static constexpr std::time_t kRegistrationSeconds = 60;

    ChatSession(ChatView& view, ChatLinkPort& link, ChatSettings& settings, ChatClock clock = ChatClock::System());

    // --- the link (ChatLink.cpp) ---
    // Opens the link, or asks for a nickname when none is set. A connect
    // waiting for its time is made now.
    void ConnectChat();
    // Closes the link and says so; pages and private windows stay. No
    // connect follows: the user ended the link.
    void DisconnectChat();
    // A link that ends otherwise (lost, refused, ended by the server, no
    // welcome in time) is opened again by itself after the waits of
    // ReconnectBackoff, each said once; true while one is waiting.
    bool ReconnectWaiting() const { return reconnect_.Waiting(); }
    // Channels to join after the next welcome besides the open pages: the
    // ones open when the program last ended.
    void JoinAfterWelcome(std::vector<std::string> channels) { joinAfterWelcome_ = std::move(channels); }
    // The nicks whose messages, actions, notices and CTCP requests are
    // dropped unseen (/ignore, /unignore); read at start.
    void SetIgnoredNicks(IgnoredNicks nicks) { ignored_ = std::move(nicks); }
    const IgnoredNicks& Ignored() const { return ignored_; }
    // Socket notifications: connection established, the bytes of one read,
    // connection lost (also a failed connect).
    void ChatConnected();
    void ChatInput(std::string_view bytes);
    void ChatLost();
    // The chat server's name is being looked up before the connect.
    void ChatLookingUp(const std::string& host);
    // The name could not be looked up (timedOut: no answer within the
    // lookup's limit): said, and then as a failed connect.
    void ChatLookupFailed(const std::string& host, bool timedOut);
    // Looks at the clock: called about once a second while the link is up
    // (the registration time-out) or a connect is waiting for its time.
    void Tick();

    // --- private windows (ChatWindowLists.cpp) ---
    // Opens the private window with nick, or raises it when it is open.
    void OpenPrivateWindow(const std::string& nick, bool minimised);
    // Restores and raises the private window with nick.
    void ShowPrivateWindow(const std::string& nick);

    // --- what the user does (ChatCommands.cpp) ---
    // A message or, for a text that starts with "/me " in any case, an action.
    void SendChatText(const std::string& target, const std::string& text);
    // Enter in an input line; value is the line's whole text.
    InputLineOutcome StatusInputEntered(const std::string& value);
    InputLineOutcome PrivateInputEntered(PrivateWindowHandle window, const std::string& peer,
                                         const std::string& value);
    // name: the page's channel name; notificationPage: the page has no channel.
    InputLineOutcome ChannelInputEntered(PageHandle page, const std::string& name, bool notificationPage,
                                         const std::string& value);
    // Chat menu: "&Join Channel", "L&eave Channel", "Channel &List".
    void JoinChannelCommand();
    void LeaveChannelCommand();
    void ChannelListCommand();

    // --- what the windows report (ChatCommands.cpp) ---
    // A row of the channel list window was activated.
    void ChannelRowActivated(const std::string& channel);
    // The user closed a page's tab; the notebook destroys the page itself.
    void ChannelPageClosed(PageHandle page, const std::string& name, bool notificationPage);
    // The Options dialog saved a nickname: the server learns of a change
    // (nothing goes out while the link is down).
    void NicknameSaved(const std::string& nickname);
    // The user closed a private window; it destroys itself.
    void PrivateWindowClosed(PrivateWindowHandle window);
    // "Private Chat" (or a double click) on a line of a page's user list.
    void PrivateChatRequested(PageHandle page, UserItemHandle item);
    // "Ignore" / "Stop ignoring" on a user line: the same as /ignore and
    // /unignore with that user's nick, answered on the page.
    void IgnoreRequested(PageHandle page, UserItemHandle item, bool ignore);
    bool UserIgnored(PageHandle page, UserItemHandle item) const;

    // --- state ---
    const std::string& CurrentNick() const { return currentNick_; }
    bool ChatRegistered() const { return chatRegistered_; }
    const ChatBuffer& Buffer() const { return chatBuffer_; }
    const std::vector<ChannelEntry>& JoinedChannels() const { return joinedChannels_; }
    const std::vector<PrivateWindow>& PrivateWindows() const { return privateWindows_; }
    // The server's rules for names and modes (its 005 replies).
    const ServerFeatures& Features() const { return features_; }
    // "[%H:%M:%S] " of now.
    std::string ChatTimestamp() const;
    // The rule of every connection change and server error, for the other
    // links too: an alert line in the status window and on the current
    // page; without a page, on a new Notification page when createPage.
    void ShowAlertLine(const std::string& text, bool createPage);

private:
    // Opens the link (ConnectChat without touching a waiting connect).
    void StartLink();
    // Closes the link, empties the user lists and says so.
    void CloseChatLink();
    // The link ended without the user asking: closed, then opened again later.
    void LinkDropped();
    // The channel pages and the channels kept for the welcome, joined again.
    void RejoinChannels();
    // Handles the complete lines in the buffer, in order. Safe to re-enter
    // from a modal dialog: every line is handled exactly once.
    void ProcessChatBuffer();

    // --- received lines (ChatDispatch.cpp, ChatServerReplies.cpp) ---
    void DispatchChatMessage(const ChatMessage& message);
    void HandleServerMessage(const ChatMessage& message);
    // The nickname dialog with the given caption. One is open at a time:
    // called while one is open, it asks once more after that one closes.
    void AskNewNickname(const std::string& caption);

    // --- the window lists (ChatWindowLists.cpp) ---
    void OpenChannelPage(const std::string& name);
    void CloseChannelPage(const std::string& name);
    // entry and user are indexes into JoinedChannels() and its users.
    void UserJoined(std::size_t entry, const std::string& nick);
    void UserLeft(std::size_t entry, std::size_t user, const std::string& nick);
    void SetVoice(const std::string& setter, std::size_t entry, const std::string& target, bool on);
    void SetOp(const std::string& setter, std::size_t entry, const std::string& target, bool on);
    // A change of a prefix mode (the server's PREFIX: o, v, h, ...).
    void SetPrefixMode(const std::string& setter, std::size_t entry, const std::string& target, bool on, char mode);
    void DeliverPrivateLine(const std::string& nick, const std::string& text, ChatStyle style);

    // "\r\n", the time stamp, then text: a shown line.
    std::string Line(std::string_view text) const;
    void HandleLine(const std::string& line);
    void AskNicknameOnce(const std::string& caption);
    void HandleError(const ChatMessage& message);
    void ShowGenericReply(const ChatMessage& message);
    void ShowNames(const ChatMessage& message);
    // A refused message or join, or no such nick (401, 404, 471, 473 to
    // 476): shown in the window of the channel or nick it names.
    void ShowRefusal(const ChatMessage& message);
    // The window a reply about name belongs in: its page or private
    // window, else the current page; false when there is none.
    bool ToWindowOf(const std::string& name, const std::string& line, ChatStyle style);
    void ApplyChannelMode(const std::string& setter, const ChatMessage& message);
    // A CTCP request in a PRIVMSG from nick to target.
    void HandleCtcp(const std::string& nick, const std::string& target, const CtcpRequest& request);
    bool IsOwnNick(std::string_view nick) const { return SameName(nick, currentNick_, features_.caseMapping); }
    // The entry of a channel a server reply names (names, topic); the page
    // takes the server's spelling of the name.
    std::optional<std::size_t> ChannelNamedByServer(const std::string& name);
    std::optional<std::size_t> FindChannelEntry(std::string_view name) const
    {
        return FindChannel(joinedChannels_, name, features_.caseMapping);
    }
    std::optional<std::size_t> FindPrivate(std::string_view nick) const
    {
        return FindPrivateWindow(privateWindows_, nick, features_.caseMapping);
    }
    // A client-side command typed after "/" (/msg, /query, /nick, /join,
    // /part, /topic, /quit, /away); false for any other, which goes out
    // raw. here: the window's channel or peer, empty in the status window.
    bool TypedCommand(const std::string& here, const std::string& value,
                      const std::function<void(const std::string&, ChatStyle)>& echo);
    void ChangeNick(const std::string& oldNick, const std::string& newNick);
    void Kick(const std::string& kicker, const ChatMessage& message);
    void Quit(const std::string& nick, const std::string& reason);
    // A shown line for the current page, if there is one; false without.
    bool ToCurrentPage(const std::string& line, ChatStyle style);
    // A shown alert line for the current page, or for a new Notification
    // page when the notebook has none.
    void AlertOnPage(const std::string& line);
    // "Disconnected from server." where the menu commands say it.
    void ShowOfflineForCommand();
    // Sends a message or action in as many lines as it needs, every part of
    // a message behind prefix; the parts as sent (nothing when offline).
    std::vector<std::string> SendChatParts(const std::string& target, const std::string& text,
                                           const std::string& prefix);
    void ChannelNameCommand(const char* caption, std::string (*line)(const std::string&));
    // The Enter rows shared by private windows and channel pages; echo
    // writes a shown line into the window the text was typed in.
    void EnterInConversation(const std::string& target, const std::string& value,
                             const std::function<void(const std::string&, ChatStyle)>& echo);

    ChatView& view_;
    ChatLinkPort& link_;
    ChatSettings& settings_;
    ChatClock clock_;
    // The time stamp of the current second, formatted once: a busy channel
    // brings many lines a second.
    mutable std::time_t stampTime_ = -1;
    mutable std::string stampText_;
    std::string currentNick_;
    bool chatRegistered_ = false;
    ChatBuffer chatBuffer_;
    std::vector<ChannelEntry> joinedChannels_;
    std::vector<PrivateWindow> privateWindows_;
    ServerFeatures features_;
    CtcpAnswerLimit ctcpLimit_;
    // When the link was established, while no 001 has come.
    std::optional<std::time_t> registeringSince_;
    // Set by an ERROR line: the link closes once the lines of this read
    // have been handled.
    bool closeAfterLines_ = false;
    // The status window has been told that an overlong line was dropped
    // (once per link).
    bool toldOverlongLine_ = false;
    ReconnectBackoff reconnect_;
    IgnoredNicks ignored_;
    std::vector<std::string> joinAfterWelcome_;
    // Counts every connect and disconnect, so that an answer given in a
    // prompt can tell whether the link it was asked for is still the one.
    unsigned linkEpoch_ = 0;
    // A nickname prompt is open; a further nickname error waits for it.
    bool askingNickname_ = false;
    std::optional<std::string> pendingNicknameCaption_;
    // The status window has been told that the private-window bound was
    // reached (told again once a window has closed).
    bool toldPrivateBound_ = false;
    // The status window has been told that held lines were dropped (told
    // again once the held lines have been handled).
    bool toldDroppedLines_ = false;
};

// Lines sent by the server itself: notices, modes, numeric replies, and the
// nickname dialog that the nickname errors open.
#include <algorithm>
#include <string_view>

#include "chat/ChatLines.h"
#include "chat/ChatLinkPort.h"
#include "chat/ChatSession.h"
#include "chat/ChatSettings.h"
#include "chat/ChatView.h"
#include "chat/NicknameRules.h"
#include "chat/StatusTexts.h"

namespace {

constexpr const char* kDateFormat = "%d-%m-%Y %H:%M:%S";

bool IsRefusal(const std::string& command)
{
    return command == "404" || command == "471" || command == "473" || command == "474" || command == "475" ||
           command == "476";
}

}  // namespace

void ChatSession::HandleServerMessage(const ChatMessage& m)
{
    const std::string& command = m.command;
    if (command == "NOTICE") {
        const std::string line = Line(m.trailing);
        ToCurrentPage(line, ChatStyle::Notice);
        view_.AppendToStatus(line, ChatStyle::Notice);
        return;
    }
    if (command == "MODE") {
        ApplyChannelMode(m.prefix, m);
        return;
    }
    if (command == "317") {
        view_.AppendToStatus(Line(m.Param(1) + " has been idle " + m.Param(2) + " seconds - signed on " +
                                  FormatTimeParam(clock_, m.Param(3), kDateFormat)),
                             ChatStyle::Message);
        return;
    }

    ShowGenericReply(m);

    if (command == "001") {
        chatRegistered_ = true;
        registeringSince_.reset();
        // The server may have cut or changed the name it was sent: the
        // welcome is addressed to the name it knows.
        currentNick_ = m.Param(0).empty() || m.params.size() < 2 ? settings_.Nickname() : m.Param(0);
        reconnect_.Reset();
        RejoinChannels();
    } else if (command == "005") {
        if (ReadServerFeatures(features_, m.params))
            for (ChannelEntry& entry : joinedChannels_)
                SetCaseMapping(entry, features_.caseMapping);
    } else if (command == "321") {
        if (!view_.IsChannelListOpen())
            view_.OpenChannelList();
    } else if (command == "322") {
        // A row without a channel name could only send "JOIN " when activated.
        if (view_.IsChannelListOpen() && !m.Param(1).empty())
            view_.AddChannelRow(m.Param(1), m.Param(2), m.trailing);
    } else if (command == "332") {
        if (const auto entry = ChannelNamedByServer(m.Param(1)))
            view_.AppendToPage(joinedChannels_[*entry].page, Line("Topic is '" + m.trailing + "'."), ChatStyle::Event);
    } else if (command == "333") {
        if (const auto entry = ChannelNamedByServer(m.Param(1)))
            view_.AppendToPage(joinedChannels_[*entry].page,
                               Line("Set by " + m.Param(2) + " on " +
                                    FormatTimeParam(clock_, m.Param(3), "%d-%m-%Y %H:%M:%S.")),
                               ChatStyle::Event);
    } else if (command == "353") {
        ShowNames(m);
    } else if (command == "401" || IsRefusal(command)) {
        ShowRefusal(m);
    } else if (command == "433") {
        AskNewNickname("Nickname is already in use");
    } else if (command == "432" || (command == "461" && m.Param(1) == "NICK")) {
        AskNewNickname("Erroneous Nickname");
    }
}

void ChatSession::ShowGenericReply(const ChatMessage& m)
{
    // One status line: the time stamp, then every param after the first
    // (the user's own nick), each followed by a space. It is handed over as
    // one text: a reply may carry hundreds of thousands of params, and each
    // append costs the view a look at its last line.
    std::size_t size = 2 + ChatTimestamp().size();
    for (std::size_t i = 1; i < m.params.size(); ++i)
        size += m.params[i].size() + 1;
    std::string line;
    line.reserve(size);
    line.append("\r\n").append(ChatTimestamp());
    for (std::size_t i = 1; i < m.params.size(); ++i)
        line.append(m.params[i]).push_back(' ');
    view_.AppendToStatus(line, ChatStyle::Message);
}

void ChatSession::ShowNames(const ChatMessage& m)
{
    const auto found = ChannelNamedByServer(m.Param(2));
    if (!found)
        return;
    const std::size_t entry = *found;
    std::string_view names = m.trailing;
    while (!names.empty()) {
        const std::size_t start = names.find_first_not_of(' ');
        if (start == std::string_view::npos)
            break;
        names.remove_prefix(start);
        const std::size_t end = std::min(names.find(' '), names.size());
        const std::string_view name = names.substr(0, end);
        names.remove_prefix(end);

        std::string prefix;
        std::string nick(name);
        if (features_.IsPrefixSymbol(name.front())) {
            prefix = name.substr(0, 1);
            nick = std::string(name.substr(1));
        }
        ChannelEntry& e = joinedChannels_[entry];
        if (nick.empty() || FindUser(e, nick))
            continue;
        const UserItemHandle item = view_.AddUserItem(e.page, prefix + nick);
        AddUser(e, std::move(nick), item, std::move(prefix));
    }
}

bool ChatSession::ToWindowOf(const std::string& name, const std::string& line, ChatStyle style)
{
    if (features_.IsChannel(name)) {
        if (const auto entry = FindChannelEntry(name)) {
            view_.AppendToPage(joinedChannels_[*entry].page, line, style);
            return true;
        }
    } else if (const auto window = FindPrivate(name)) {
        view_.AppendToPrivate(privateWindows_[*window].window, line, style, false);
        return true;
    }
    return ToCurrentPage(line, style);
}

void ChatSession::ShowRefusal(const ChatMessage& m)
{
    const std::string& name = m.Param(1);
    ToWindowOf(name, Line(name + " " + m.trailing), ChatStyle::Alert);
}

void ChatSession::AskNewNickname(const std::string& caption)
{
    // The prompt is modal and its event loop keeps handling input, which can
    // bring further nickname errors. Opening a prompt for each inside the
    // last would nest without end while a server repeats the error; instead
    // one prompt is open at a time and the latest error seen meanwhile asks
    // again once it has closed.
    if (askingNickname_) {
        pendingNicknameCaption_ = caption;
        return;
    }
    askingNickname_ = true;
    std::optional<std::string> next = caption;
    while (next) {
        const std::string current = std::move(*next);
        pendingNicknameCaption_.reset();
        const unsigned epoch = linkEpoch_;
        AskNicknameOnce(current);
        next.reset();
        if (epoch == linkEpoch_ && link_.IsConnected())
            next = std::move(pendingNicknameCaption_);
        pendingNicknameCaption_.reset();
    }
    askingNickname_ = false;
}

void ChatSession::AskNicknameOnce(const std::string& caption)
{
    // Asked again after an empty answer, in a loop rather than by recursion
    // so that a user pressing OK over and over cannot exhaust the stack.
    // The dialogs are modal: the link and the registration are looked at
    // again after each one, as lines may have been handled meanwhile.
    const unsigned epoch = linkEpoch_;
    for (;;) {
        const std::optional<std::string> answer = view_.AskText(caption, StatusTexts::SelectDifferentNickname);
        if (epoch != linkEpoch_) {
            // The link the error came from was closed (and maybe a new one
            // started) while the prompt was open: the answer is for a link
            // that is gone, and a Cancel must not close the new one.
            return;
        }
        if (!answer) {
            if (!chatRegistered_)
                DisconnectChat();
            else
                settings_.SetNickname(currentNick_);
            return;
        }
        if (!link_.IsConnected())
            return;
        if (const auto problem = NicknameProblem(*answer)) {
            // A name the server would refuse, or one that would break the
            // lines it goes into, is asked for again.
            view_.ShowError(answer->empty() ? std::string(StatusTexts::NicknameMustNotBeEmpty) : *problem);
            if (epoch != linkEpoch_)
                return;
            continue;
        }
        if (!chatRegistered_) {
            settings_.SetNickname(*answer);
            settings_.SaveUserSettings();
        }
        link_.Write(NickLine(*answer));
        return;
    }
}

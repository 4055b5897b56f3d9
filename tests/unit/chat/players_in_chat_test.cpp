// Which players of a game server are users of a joined channel.
#include <gtest/gtest.h>

#include "chat/PlayersInChat.h"

namespace {

std::vector<ChannelEntry> Channels()
{
    const auto user = [](const char* nick, const char* prefix) { return ChannelUser{nick, UserItemHandle{}, prefix, prefix}; };
    ChannelEntry a{PageHandle{1}, "#a", {user("Ann", "@"), user("quen", "")}, {}, 0};
    ChannelEntry b{PageHandle{2}, "#b", {user("Bob", "+"), user("J\xe9r", "")}, {}, 0};
    return {a, b};
}

TEST(PlayersInChat, FindsThePlayersNickInAnyJoinedChannel)
{
    const struct {
        const char* shown;
        std::optional<std::string> nick;
    } cases[] = {
        {"Ann", "Ann"},
        {"Bob", "Bob"},
        {"J\xc3\xa9r", "J\xe9r"},  // shown as Windows-1252 text
        {"ann", std::nullopt},      // nicknames compare exactly
        {"@Ann", std::nullopt},     // the prefix is not part of the nick
        {"quen", std::nullopt},     // never the user's own nick
        {"Zed", std::nullopt},
        {"", std::nullopt},
    };
    const auto channels = Channels();
    for (const auto& c : cases)
        EXPECT_EQ(ChatUserForPlayer(channels, c.shown, "quen"), c.nick) << c.shown;
    EXPECT_EQ(ChatUserForPlayer({}, "Ann", "quen"), std::nullopt);
}

TEST(PlayersInChat, TipNamesTheUser)
{
    EXPECT_EQ(PlayerInChatTip("J\xe9r"), "J\xc3\xa9r is in the chat: double click (or Enter) to talk privately");
}

}  // namespace

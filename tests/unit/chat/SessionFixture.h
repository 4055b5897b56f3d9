#pragma once
// A session on a recording view with a fixed clock in UTC, and helpers that
// bring it into the states most tests start from.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <ctime>
#include <string>
#include <string_view>
#include <vector>

#include "base/CivilTime.h"
#include "chat/ChatSession.h"
#include "unit/chat/FixedChatClock.h"
#include "unit/chat/RecordingView.h"

class SessionFixture : public testing::Test {
protected:
    RecordingView view{kStamp};
    ChatSession session{view, view, view, FixedClock()};

    void TearDown() override { EXPECT_THAT(view.violations, testing::IsEmpty()); }

    void Feed(std::string_view bytes) { session.ChatInput(bytes); }

    std::vector<std::string> FeedAndTake(std::string_view bytes)
    {
        view.TakeCalls();
        Feed(bytes);
        return view.TakeCalls();
    }

    // Connected and registered as "me"; nothing recorded.
    void Register()
    {
        view.connected = true;
        view.nickname = "me";
        Feed(":irc.test 001 me :Welcome\r\n");
        view.TakeCalls();
    }

    // Registered; #a with @op, +voice, plain and me; #b with me and plain
    // (the current page); a private window with ann.
    void BuildWorld()
    {
        Register();
        Feed(":me!me@host JOIN :#a\r\n"
             ":irc.test 353 me = #a :@op +voice plain me\r\n"
             ":me!me@host JOIN #b\r\n"
             ":irc.test 353 me = #b :me plain\r\n"
             ":ann!ann@host PRIVMSG me :hi\r\n");
        view.TakeCalls();
    }

    PageHandle PageOf(const std::string& channel) const
    {
        for (const ChannelEntry& e : session.JoinedChannels())
            if (e.name == channel)
                return e.page;
        ADD_FAILURE() << "no entry " << channel;
        return PageHandle{};
    }

    PrivateWindowHandle PrivateOf(const std::string& nick) const
    {
        for (const PrivateWindow& w : session.PrivateWindows())
            if (w.nick == nick)
                return w.window;
        ADD_FAILURE() << "no private window " << nick;
        return PrivateWindowHandle{};
    }

    // The entry's users as their list lines, checked against the view's list.
    std::vector<std::string> Users(const std::string& channel) const
    {
        std::vector<std::string> lines;
        for (const ChannelEntry& e : session.JoinedChannels())
            if (e.name == channel) {
                for (const ChannelUser& u : e.users)
                    lines.push_back(u.prefix + u.nick);
                EXPECT_EQ(view.UserTexts(e.page), lines) << "user list of " << channel;
            }
        return lines;
    }
};

#include <gtest/gtest.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <atomic>
#include <cstring>
#include <fstream>
#include <thread>

#include "FrameFixture.h"
#include "app/InstanceChannel.h"
#include "app/ShowRequest.h"

using namespace guitest;

// A second start asking the running program to show its window, over the
// local socket in the runtime folder.
class InstanceChannelTest : public FrameTest {
protected:
    std::string SocketPath() const
    {
        return ShowRequestSocketPath(std::filesystem::current_path().c_str(), "quenlo-test");
    }

    // Runs the second start's side on a thread of its own while this
    // thread's loop serves the channel; returns whether it was answered.
    static bool AskWhileServing(const std::string& path, const std::string& token)
    {
        std::atomic<bool> done{false};
        bool answered = false;
        std::thread second([&] {
            answered = InstanceChannel::AskToShow(path, token);
            done = true;
        });
        WaitFor([&] { return done.load(); }, 10000);
        second.join();
        return answered;
    }

    // A peer that connects and says nothing (or something else).
    static int ConnectRaw(const std::string& path)
    {
        sockaddr_un address{};
        address.sun_family = AF_UNIX;
        std::strncpy(address.sun_path, path.c_str(), sizeof address.sun_path - 1);
        const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
        EXPECT_EQ(::connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
        return fd;
    }
};

TEST_F(InstanceChannelTest, ASecondStartShowsTheHiddenWindowAndPassesItsToken)
{
    WriteSettings(UserSettings{});
    MakeFrame();
    frame->Hide();
    std::vector<std::string> tokens;
    InstanceChannel channel(SocketPath(), [&](const std::string& token) {
        tokens.push_back(token);
        frame->BringForward(token);
    });
    ASSERT_TRUE(channel.Listening());
    EXPECT_TRUE(AskWhileServing(SocketPath(), "launcher-42_TIME0"));
    EXPECT_EQ(tokens, std::vector<std::string>{"launcher-42_TIME0"});
    EXPECT_TRUE(WaitFor([&] { return frame->IsShown(); }));
}

TEST_F(InstanceChannelTest, PeersThatSayNothingOrNonsenseDoNotStopTheNextStart)
{
    std::vector<std::string> tokens;
    // Nobody listening: no answer, so the caller says the program runs.
    EXPECT_FALSE(AskWhileServing(SocketPath(), ""));
    {
        InstanceChannel channel(SocketPath(), [&](const std::string& token) { tokens.push_back(token); });
        ASSERT_TRUE(channel.Listening());
        const int silent = ConnectRaw(SocketPath());
        const int wrong = ConnectRaw(SocketPath());
        ASSERT_EQ(::send(wrong, "QUIT\n", 5, MSG_NOSIGNAL), 5);
        EXPECT_TRUE(AskWhileServing(SocketPath(), ""));
        EXPECT_EQ(tokens, std::vector<std::string>{""});
        // The nonsense got no answer and was hung up on.
        char reply[8];
        PumpFor(200);
        EXPECT_EQ(::recv(wrong, reply, sizeof reply, MSG_DONTWAIT), 0);
        ::close(silent);
        ::close(wrong);
    }
    // The channel tidied up its socket when it went.
    EXPECT_FALSE(std::filesystem::exists(SocketPath()));
}

TEST_F(InstanceChannelTest, AFileThatIsNotASocketIsLeftAlone)
{
    std::ofstream(SocketPath()) << "keep me";
    InstanceChannel channel(SocketPath(), [](const std::string&) {});
    EXPECT_FALSE(channel.Listening());
    std::ifstream in(SocketPath());
    std::string kept;
    std::getline(in, kept);
    EXPECT_EQ(kept, "keep me");
}

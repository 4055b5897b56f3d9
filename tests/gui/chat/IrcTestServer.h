#pragma once
// Real IRC servers for in-process tests: starts ngircd or InspIRCd on a
// loopback address and a free port (tests/irc/start-server.sh), and a plain
// second client that talks to it while the test pumps the wx event loop.
#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <signal.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <regex>
#include <string>
#include <vector>

#include "GuiTestUtil.h"
#include "tests/common/ChildProcess.h"
#include "tests/common/LoopbackPort.h"

namespace guitest {

class IrcTestServer {
public:
    IrcTestServer(const std::string& kind, const std::string& address) : kind_(kind), address_(address)
    {
        port_ = testkit::FreeLoopbackPort(SOCK_STREAM, address);
        dir_ = std::filesystem::temp_directory_path() /
               ("quenlo-ircd-" + kind + "-" + std::to_string(::getpid()) + "-" + std::to_string(port_));
        // The script prints the server's pid once it accepts, and ends.
        testkit::ChildProcess start(std::string(QUENLO_SOURCE_DIR) + "/tests/irc/start-server.sh",
                                    {kind, address, std::to_string(port_), dir_.string()},
                                    testkit::ChildProcess::Output::Pipe);
        pid_ = std::atoi(start.ReadLine(60000).c_str());
        start.Wait(10000);
    }
    ~IrcTestServer()
    {
        if (pid_ > 0) {
            ::kill(pid_, SIGTERM);
            for (int i = 0; i < 50 && ::kill(pid_, 0) == 0; ++i)
                ::usleep(20000);
            ::kill(pid_, SIGKILL);
        }
        std::error_code ec;
        std::filesystem::remove_all(dir_, ec);
    }
    bool Running() const { return pid_ > 0; }
    const std::string& Kind() const { return kind_; }
    const std::string& Address() const { return address_; }
    uint16_t Port() const { return port_; }

private:
    std::string kind_, address_;
    uint16_t port_ = 0;
    std::filesystem::path dir_;
    int pid_ = 0;
};

// The origin of a received line (":nick!user@host ..." gives "nick!user@host").
inline std::string PrefixOf(const std::string& line)
{
    if (line.empty() || line[0] != ':')
        return {};
    return line.substr(1, line.find(' ') - 1);
}

// The words of a received line before its trailing text, and that text
// (after the first " :"), e.g. for ":srv 322 me #c 2 :topic".
struct ReplyParts {
    std::vector<std::string> words;
    std::string trailing;
};
inline ReplyParts SplitReply(const std::string& line)
{
    ReplyParts r;
    const size_t colon = line.find(" :");
    std::string middle = line.substr(0, colon);
    if (colon != std::string::npos)
        r.trailing = line.substr(colon + 2);
    size_t pos = 0;
    while (pos < middle.size()) {
        const size_t end = std::min(middle.find(' ', pos), middle.size());
        if (end > pos)
            r.words.push_back(middle.substr(pos, end - pos));
        pos = end + 1;
    }
    return r;
}

// A second chat user, written plainly on a non-blocking socket so that the
// test keeps the program's event loop running while it waits.
class IrcPeer {
public:
    bool Connect(const std::string& address, uint16_t port, const std::string& nick)
    {
        fd_ = ::socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in a{};
        a.sin_family = AF_INET;
        ::inet_pton(AF_INET, address.c_str(), &a.sin_addr);
        a.sin_port = htons(port);
        if (::connect(fd_, reinterpret_cast<sockaddr*>(&a), sizeof a) != 0)
            return false;
        ::fcntl(fd_, F_SETFL, O_NONBLOCK);
        nick_ = nick;
        Send("NICK " + nick);
        Send("USER " + nick + " 0 * :test peer");
        return WaitForLine(" 001 ");
    }
    ~IrcPeer()
    {
        if (fd_ >= 0)
            ::close(fd_);
    }
    void Send(const std::string& line)
    {
        std::string bytes = line + "\r\n";
        size_t off = 0;
        while (off < bytes.size()) {
            ssize_t n = ::send(fd_, bytes.data() + off, bytes.size() - off, MSG_NOSIGNAL);
            if (n > 0)
                off += static_cast<size_t>(n);
            else
                Pump();
        }
    }
    void Close()
    {
        if (fd_ >= 0)
            ::close(fd_);
        fd_ = -1;
    }
    // Waits (pumping the program's events) for a received line containing
    // the text; lines seen are kept, so a later wait finds earlier lines too.
    bool WaitForLine(const std::string& text, int timeoutMs = 5000)
    {
        return WaitFor(
            [&] {
                Read();
                for (size_t i = checked_; i < lines_.size(); ++i) {
                    if (lines_[i].find(text) != std::string::npos) {
                        checked_ = i + 1;
                        matched_ = lines_[i];
                        return true;
                    }
                }
                return false;
            },
            timeoutMs);
    }
    const std::vector<std::string>& Lines() { Read(); return lines_; }
    // The line that the last successful WaitForLine found.
    const std::string& LastMatched() const { return matched_; }
    // Lines received after a point taken with Lines().size().
    std::vector<std::string> LinesSince(size_t mark)
    {
        Read();
        return std::vector<std::string>(lines_.begin() + static_cast<std::ptrdiff_t>(std::min(mark, lines_.size())),
                                        lines_.end());
    }

private:
    void Read()
    {
        char buf[4096];
        for (;;) {
            ssize_t n = ::recv(fd_, buf, sizeof buf, 0);
            if (n <= 0)
                break;
            pending_.append(buf, static_cast<size_t>(n));
        }
        size_t pos;
        while ((pos = pending_.find("\r\n")) != std::string::npos) {
            std::string line = pending_.substr(0, pos);
            pending_.erase(0, pos + 2);
            // Keep-alives are answered at once, as any client must.
            if (line.rfind("PING", 0) == 0) {
                std::string pong = "PONG" + line.substr(4) + "\r\n";
                ::send(fd_, pong.data(), pong.size(), MSG_NOSIGNAL);
            }
            lines_.push_back(line);
        }
    }

    int fd_ = -1;
    std::string nick_, pending_, matched_;
    std::vector<std::string> lines_;
    size_t checked_ = 0;
};

}  // namespace guitest

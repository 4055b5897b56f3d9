#pragma once
// The development network as a child process: a global server and game
// servers on loopback, on ports of its own choosing.
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <regex>
#include <string>

namespace guitest {

class DevnetProcess {
public:
    // extraArgs: more options, e.g. "--static --seed 7".
    DevnetProcess(int servers, const std::string& extraArgs)
    {
        std::string cmd = std::string("exec ") + QUENLO_BINARY_DIR + "/tools/devnet/quenlo-devnet --quiet --servers " +
                          std::to_string(servers) + " --global-port 0 --query-port 0 " + extraArgs;
        int out[2];
        if (::pipe(out) != 0)
            return;
        pid_ = ::fork();
        if (pid_ == 0) {
            ::dup2(out[1], 1);
            ::close(out[0]);
            ::close(out[1]);
            ::execl("/bin/sh", "sh", "-c", cmd.c_str(), static_cast<char*>(nullptr));
            ::_exit(127);
        }
        ::close(out[1]);
        FILE* f = ::fdopen(out[0], "r");
        char line[256] = {};
        if (f && std::fgets(line, sizeof line, f)) {
            std::cmatch m;
            if (std::regex_search(line, m, std::regex(R"(global [0-9.]+:(\d+) status \*:(\d+))"))) {
                globalPort_ = static_cast<uint16_t>(std::stoi(m[1]));
                queryPort_ = static_cast<uint16_t>(std::stoi(m[2]));
            }
        }
        if (f)
            std::fclose(f);
    }
    ~DevnetProcess()
    {
        if (pid_ > 0) {
            ::kill(pid_, SIGTERM);
            ::waitpid(pid_, nullptr, 0);
        }
    }
    bool Running() const { return globalPort_ != 0; }
    uint16_t GlobalPort() const { return globalPort_; }
    uint16_t QueryPort() const { return queryPort_; }

private:
    pid_t pid_ = -1;
    uint16_t globalPort_ = 0, queryPort_ = 0;
};

}  // namespace guitest

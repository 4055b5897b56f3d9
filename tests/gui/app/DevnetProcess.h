#pragma once
// The development network as a child process: a global server and game
// servers on loopback, on ports of its own choosing.
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "tests/common/ChildProcess.h"

namespace guitest {

class DevnetProcess {
public:
    // extraArgs: more options separated by spaces, e.g. "--static --seed 7".
    DevnetProcess(int servers, const std::string& extraArgs)
    {
        std::vector<std::string> args{"--quiet", "--servers", std::to_string(servers), "--global-port", "0",
                                      "--query-port", "0"};
        std::istringstream words(extraArgs);
        for (std::string w; words >> w;)
            args.push_back(w);
        process_ = testkit::ChildProcess(std::string(QUENLO_BINARY_DIR) + "/tools/devnet/quenlo-devnet", args,
                                         testkit::ChildProcess::Output::Pipe);
        const std::string line = process_.ReadLine(10000);
        std::smatch m;
        if (std::regex_search(line, m, std::regex(R"(global [0-9.]+:(\d+) status \*:(\d+))"))) {
            globalPort_ = static_cast<uint16_t>(std::stoi(m[1]));
            queryPort_ = static_cast<uint16_t>(std::stoi(m[2]));
        }
    }
    bool Running() const { return globalPort_ != 0; }
    uint16_t GlobalPort() const { return globalPort_; }
    uint16_t QueryPort() const { return queryPort_; }

private:
    testkit::ChildProcess process_;
    uint16_t globalPort_ = 0, queryPort_ = 0;
};

}  // namespace guitest

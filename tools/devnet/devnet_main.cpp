// quenlo-devnet: a global server and any number of game servers on the
// loopback network, for developing and measuring the browser without the
// real servers. One TCP listener serves the global server's messages; one
// UDP socket on the wildcard address answers "\status\" for every game
// server, each at its own 127.x.y.z address (the datagram's destination,
// read with IP_PKTINFO, tells which server was asked, and the reply leaves
// from that address). Nothing ever binds to, or answers, anything outside
// 127.0.0.0/8.
#include <signal.h>

#include "DevnetOptions.h"
#include "DevnetServer.h"

namespace {

volatile sig_atomic_t g_stop = 0;
void OnStopSignal(int) { g_stop = 1; }

}  // namespace

int main(int argc, char** argv)
{
    devnet::Options o;
    switch (devnet::ParseOptions(argc, argv, o)) {
    case devnet::ParseOutcome::HelpShown:
        return 0;
    case devnet::ParseOutcome::Bad:
        return 2;
    case devnet::ParseOutcome::Run:
        break;
    }
    if (o.world.silent > o.world.servers)
        o.world.silent = o.world.servers;
    signal(SIGPIPE, SIG_IGN);
    struct sigaction sa{};
    sa.sa_handler = OnStopSignal;
    sigaction(SIGINT, &sa, nullptr);
    sigaction(SIGTERM, &sa, nullptr);
    devnet::DevnetServer net(o);
    return net.Run(g_stop);
}

#pragma once
// Where the program finds its servers. The host name is shared by the chat
// server and the global server; the ports are fixed by the protocols, but
// tests may construct endpoints with other ports to reach their fakes.
#include <cstdint>
#include <string>

struct ServerEndpoints {
    std::string host;
    uint16_t globalPort = 28900;  // global server, TCP
    uint16_t queryPort = 8911;    // game server status, UDP
    uint16_t chatPort = 6667;     // chat server, TCP
};

// The built-in host name, unless QUENLO_SERVER_HOST is set and not empty.
std::string DefaultServerHost();

ServerEndpoints DefaultServerEndpoints();

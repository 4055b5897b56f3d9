/*
 * Builds the default endpoints: the host from the environment or the built-in name, the ports from
 * the struct's initialisers.
 */
#include "ServerEndpoints.h"

#include <cstdlib>

namespace {
constexpr const char* kBuiltInHost = "master.vandorgame.net";
}

std::string DefaultServerHost()
{
    const char* env = std::getenv("QUENLO_SERVER_HOST");
    if (env && *env)
        return env;
    return kBuiltInHost;
}

ServerEndpoints DefaultServerEndpoints()
{
    ServerEndpoints e;
    e.host = DefaultServerHost();
    return e;
}

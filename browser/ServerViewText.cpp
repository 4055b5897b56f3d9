#include "ServerViewText.h"

std::string ServerRowCell(const ServerStatus& s, int column)
{
    switch (column) {
    case ServerColumnServer: return s.hostName;
    case ServerColumnMode: return s.gameType;
    case ServerColumnWorld: return s.map;
    case ServerColumnPlayers: return s.numPlayers + "/" + s.maxPlayers;
    case ServerColumnPing: return s.ping;
    default: return {};
    }
}

int ServerRowImage(const ServerStatus& s)
{
    return s.gameMode == "openplaying" ? 0 : 1;
}

std::string PlayerRowCell(const PlayerRecord& p, int column)
{
    switch (column) {
    case PlayerColumnName: return p.name;
    case PlayerColumnScore: return p.frags + "/" + p.secondScore;
    case PlayerColumnTeam: return p.team;
    case PlayerColumnPing: return p.ping;
    default: return {};
    }
}

std::vector<RuleRow> RuleRows(const ServerStatus& s)
{
    return {
        {"First Base Complete", s.firstBaseComplete},
        {"Player Score Limit", s.playerScoreLimit},
        {"Game", s.game},
        {"Gametype", s.gameType},
        {"Version", s.version},
        {"Hostname", s.hostName},
        {"Port", s.hostPort},
        {"IP Address", s.ipAddress},
        {"Map", s.map},
        {"Max Players", s.maxPlayers},
        {"Gamemode", s.gameMode},
        {"Players", s.numPlayers},
        {"Team Score Limit", s.teamScoreLimit},
        {"Time Limit", s.timeLimit},
    };
}

/*
 * Turns the fields of a record into cell text, a picture number and rule rows. Server cells are
 * copied out of the packed StoredStatus, while player cells and rule rows start from the unpacked
 * structs. The Mode column shows the game type; the game mode only decides the picture. A column
 * number outside the enum gives an empty cell.
 */
#include "ServerViewText.h"

std::string ServerRowCell(const StoredStatus& s, int column)
{
    switch (column) {
    case ServerColumnServer: return std::string(s.Field(StatusField::HostName));
    case ServerColumnMode: return std::string(s.Field(StatusField::GameType));
    case ServerColumnWorld: return std::string(s.Field(StatusField::Map));
    // "3" and "16" become "3/16"; the slash stays even when both fields are empty.
    case ServerColumnPlayers: {
        std::string cell(s.Field(StatusField::NumPlayers));
        cell += '/';
        cell += s.Field(StatusField::MaxPlayers);
        return cell;
    }
    case ServerColumnPing: return std::string(s.Field(StatusField::Ping));
    default: return {};
    }
}

bool IsOpenGameMode(std::string_view gameMode)
{
    return gameMode == "openplaying";
}

int ServerRowImage(const StoredStatus& s)
{
    return IsOpenGameMode(s.Field(StatusField::GameMode)) ? 0 : 1;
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

// Each row refers to a string inside s instead of copying it, so s must outlive the rows.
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

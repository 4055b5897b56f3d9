#pragma once
// Status reply datagrams of the game's servers, for the parser tests, the
// GUI tests' fake servers and the benchmarks: a builder that writes the keys
// in the servers' fixed order, and literal datagrams.
#include <string>
#include <vector>

namespace fixtures {

struct ReplyPlayer {
    std::string name, frags, secondScore, ping, team;
};

struct ReplyContent {
    std::string version = "1.2.0";
    std::string hostName = "Vandor Arena";
    std::string hostPort = "19711";
    std::string map = "Glacier";
    std::string gameType = "CTF";
    std::string numPlayers = "0";
    std::string maxPlayers = "16";
    std::string gameMode = "openplaying";
    std::string timeLimit = "30";
    std::string playerScoreLimit = "50";
    std::string teamScoreLimit = "200";
    std::string firstBaseComplete = "1";
    std::vector<ReplyPlayer> players;
    bool final = true;
};

// The datagram a server sends for this content.
inline std::string BuildReply(const ReplyContent& c)
{
    std::string t = "\\gamename\\vandor\\gamever\\" + c.version;
    t += "\\hostname\\" + c.hostName;
    t += "\\hostport\\" + c.hostPort;
    t += "\\mapname\\" + c.map;
    t += "\\gametype\\" + c.gameType;
    t += "\\numplayers\\" + c.numPlayers;
    t += "\\maxplayers\\" + c.maxPlayers;
    t += "\\gamemode\\" + c.gameMode;
    t += "\\timelimit\\" + c.timeLimit;
    t += "\\fraglimit\\" + c.playerScoreLimit;
    t += "\\teamfraglimit\\" + c.teamScoreLimit;
    t += "\\firstbasecomplete\\" + c.firstBaseComplete + "\\";
    for (size_t i = 0; i < c.players.size(); ++i) {
        const auto& p = c.players[i];
        const std::string n = std::to_string(i);
        t += "player_" + n + "\\" + p.name;
        t += "\\frags_" + n + "\\" + p.frags;
        t += "\\deaths_" + n + "\\" + p.secondScore;
        t += "\\ping_" + n + "\\" + p.ping;
        t += "\\team_" + n + "\\" + p.team + "\\";
    }
    if (c.final)
        t += "final\\\\queryid\\1.1";
    return t;
}

inline std::vector<ReplyPlayer> SomePlayers(int count)
{
    std::vector<ReplyPlayer> v;
    for (int i = 0; i < count; ++i) {
        const std::string n = std::to_string(i);
        v.push_back({"Player" + n, std::to_string(10 + i), std::to_string(i % 7), std::to_string(30 + i),
                     i % 2 ? "Blue" : "Red"});
    }
    return v;
}

// Literal datagrams, as a server writes them.
inline const std::string kTwoPlayers =
    "\\gamename\\vandor\\gamever\\1.2.0\\hostname\\Vandor Arena\\hostport\\19711"
    "\\mapname\\Glacier\\gametype\\CTF\\numplayers\\2\\maxplayers\\16\\gamemode\\openplaying"
    "\\timelimit\\30\\fraglimit\\50\\teamfraglimit\\200\\firstbasecomplete\\1"
    "\\player_0\\Ann\\frags_0\\5\\deaths_0\\2\\ping_0\\40\\team_0\\Red"
    "\\player_1\\Bob\\frags_1\\3\\deaths_1\\4\\ping_1\\55\\team_1\\Blue"
    "\\final\\\\queryid\\1.1";

// A host name with backslashes, and a player name with one.
inline const std::string kBackslashNames =
    "\\gamename\\vandor\\gamever\\1.1\\hostname\\\\\\Back\\slash\\ Land\\\\hostport\\7777"
    "\\mapname\\Dunes\\gametype\\DM\\numplayers\\1\\maxplayers\\8\\gamemode\\closedplaying"
    "\\timelimit\\0\\fraglimit\\0\\teamfraglimit\\0\\firstbasecomplete\\0"
    "\\player_0\\x\\y\\frags_0\\-1\\deaths_0\\0\\ping_0\\999\\team_0\\"
    "\\final\\";

// Ends right after the backslash that follows the firstBaseComplete value.
inline const std::string kNoPlayersNoFinal =
    "\\gamename\\vandor\\gamever\\2.0\\hostname\\Empty\\hostport\\19711"
    "\\mapname\\Glacier\\gametype\\CTF\\numplayers\\0\\maxplayers\\16\\gamemode\\openplaying"
    "\\timelimit\\30\\fraglimit\\50\\teamfraglimit\\200\\firstbasecomplete\\1\\";

// The game port with a leading zero.
inline const std::string kLeadingZeroPort =
    "\\gamename\\vandor\\gamever\\1.2.0\\hostname\\Zero\\hostport\\019711"
    "\\mapname\\Glacier\\gametype\\CTF\\numplayers\\0\\maxplayers\\16\\gamemode\\openplaying"
    "\\timelimit\\30\\fraglimit\\50\\teamfraglimit\\200\\firstbasecomplete\\1\\final\\";

}  // namespace fixtures

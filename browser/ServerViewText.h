#pragma once
// What the three server views show of a record, as bytes: the cells of a
// server row, of a player row and the rule rows. The window code only turns
// these into display text.
#include <string>
#include <string_view>
#include <vector>

#include "browser/ServerStatus.h"
#include "browser/StoredStatus.h"

// Server list columns, left to right.
enum ServerColumn { ServerColumnServer, ServerColumnMode, ServerColumnWorld, ServerColumnPlayers, ServerColumnPing, ServerColumnCount };

// Player list columns, left to right.
enum PlayerColumn { PlayerColumnName, PlayerColumnScore, PlayerColumnTeam, PlayerColumnPing, PlayerColumnCount };

std::string ServerRowCell(const StoredStatus& status, int column);

// A server is open for joining when its game mode is exactly "openplaying".
bool IsOpenGameMode(std::string_view gameMode);
// Image of a server row: 0 (open), else 1 (closed).
int ServerRowImage(const StoredStatus& status);

std::string PlayerRowCell(const PlayerRecord& player, int column);

struct RuleRow {
    std::string_view key;
    const std::string& value;
};

// The 14 rows of the rule list, in their order.
std::vector<RuleRow> RuleRows(const ServerStatus& status);

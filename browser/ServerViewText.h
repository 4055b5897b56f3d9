#pragma once
// What the three server views show of a record, as bytes: the cells of a
// server row, of a player row and the rule rows. The window code only turns
// these into display text.
#include <string>
#include <string_view>
#include <vector>

#include "browser/ServerStatus.h"

// Server list columns, left to right.
enum ServerColumn { ServerColumnServer, ServerColumnMode, ServerColumnWorld, ServerColumnPlayers, ServerColumnPing, ServerColumnCount };

// Player list columns, left to right.
enum PlayerColumn { PlayerColumnName, PlayerColumnScore, PlayerColumnTeam, PlayerColumnPing, PlayerColumnCount };

std::string ServerRowCell(const ServerStatus& status, int column);

// Image of a server row: 0 (open) when gameMode is exactly "openplaying",
// else 1 (closed).
int ServerRowImage(const ServerStatus& status);

std::string PlayerRowCell(const PlayerRecord& player, int column);

struct RuleRow {
    std::string_view key;
    const std::string& value;
};

// The 14 rows of the rule list, in their order.
std::vector<RuleRow> RuleRows(const ServerStatus& status);

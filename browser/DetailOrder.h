#pragma once
// The order of the rows of the two detail lists under a column sort:
// players by name, score (frags, then the second score), team or ping; rules
// by key or value. Rows that compare equal keep the order of the reply.
#include <vector>

#include "browser/ServerStatus.h"
#include "browser/ServerViewText.h"
#include "browser/SortOrder.h"

// Indexes into status.players[0, playerCount).
std::vector<int> PlayerRowOrder(const ServerStatus& status, ListSort sort);
// Indexes into rules.
std::vector<int> RuleRowOrder(const std::vector<RuleRow>& rules, ListSort sort);

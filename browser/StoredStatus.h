#pragma once
// A server's status as the directory keeps it: every field of every player
// in one heap block of text, with the end offset of each field in front of
// it. A parsed status is tens of string objects (about a kilobyte for four
// players before any text); tens of thousands of servers are kept, and the
// views read a few fields of the rows on screen, so the fields are kept as
// bytes and read as views into the block.
#include <cstdint>
#include <memory>
#include <string_view>

#include "browser/ServerStatus.h"

#define QUENLO_FIELD_NAME(Field, member) Field,
enum class StatusField : uint8_t { QUENLO_STATUS_FIELDS(QUENLO_FIELD_NAME) Count };
enum class PlayerField : uint8_t { QUENLO_PLAYER_FIELDS(QUENLO_FIELD_NAME) Count };
#undef QUENLO_FIELD_NAME

class StoredStatus {
public:
    // The empty status: every field empty, no players.
    StoredStatus() = default;
    explicit StoredStatus(const ServerStatus& status);
    explicit StoredStatus(const StatusViews& status);

    std::string_view Field(StatusField field) const;
    // The players stored (players.size() of the status it was made from).
    int StoredPlayers() const;
    // The status's playerCount as it was given.
    int32_t PlayerCount() const;
    // Precondition: 0 <= player < StoredPlayers().
    std::string_view Player(int player, PlayerField field) const;

    // The status it was made from, field for field.
    ServerStatus Decode() const;

private:
    // Fills the block: field(f) gives status field f, player(i, f) field f
    // of player i.
    template <class StatusText, class PlayerText>
    void Build(size_t players, int32_t playerCount, StatusText field, PlayerText player);

    size_t End(size_t field) const;
    std::string_view Text(size_t field) const;

    // [header][field ends][text]; null for the empty status.
    std::unique_ptr<char[]> block_;
};

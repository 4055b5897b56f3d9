/*
 * Packs a status and its players into one heap block: a header, a table with the end offset of
 * each text, then the texts joined without separators. Both constructors go through Build and
 * differ only in how they fetch a field. The readers return views into the block, valid only as
 * long as it lives, while Decode copies them into strings again. A status with nothing in it has
 * no block and reads as empty texts and zero counts.
 */
#include "StoredStatus.h"

#include <algorithm>
#include <cstring>
#include <limits>

namespace {

constexpr size_t kStatusFields = static_cast<size_t>(StatusField::Count);
constexpr size_t kPlayerFields = static_cast<size_t>(PlayerField::Count);

// The header: playerCount (int32), stored players (uint32), offset width
// (1 byte: 2 or 4). Replies are at most a few kilobytes, so offsets are two
// bytes; a larger status (only a caller can build one) gets four.
struct Header {
    int32_t playerCount;
    uint32_t storedPlayers;
    uint8_t width;
};
// Summed by hand, since sizeof(Header) would include padding after width, which the block doesn't
// have.
constexpr size_t kHeaderSize = 4 + 4 + 1;

Header ReadHeader(const char* block)
{
    Header h;
    std::memcpy(&h.playerCount, block, 4);
    std::memcpy(&h.storedPlayers, block + 4, 4);
    h.width = static_cast<uint8_t>(block[8]);
    return h;
}

// The order of the fields in the block: StatusField, then per player
// PlayerField.
#define QUENLO_STATUS_MEMBER(Field, member) &ServerStatus::member,
#define QUENLO_PLAYER_MEMBER(Field, member) &PlayerRecord::member,
#define QUENLO_STATUS_VIEW(Field, member) &StatusViews::member,
#define QUENLO_PLAYER_VIEW(Field, member) &PlayerViews::member,
// These tables are indexed by field number, so both sources and Decode share the block's order.
std::string ServerStatus::* const kStatusMembers[kStatusFields] = {QUENLO_STATUS_FIELDS(QUENLO_STATUS_MEMBER)};
std::string PlayerRecord::* const kPlayerMembers[kPlayerFields] = {QUENLO_PLAYER_FIELDS(QUENLO_PLAYER_MEMBER)};
std::string_view StatusViews::* const kStatusViews[kStatusFields] = {QUENLO_STATUS_FIELDS(QUENLO_STATUS_VIEW)};
std::string_view PlayerViews::* const kPlayerViews[kPlayerFields] = {QUENLO_PLAYER_FIELDS(QUENLO_PLAYER_VIEW)};
#undef QUENLO_STATUS_MEMBER
#undef QUENLO_PLAYER_MEMBER
#undef QUENLO_STATUS_VIEW
#undef QUENLO_PLAYER_VIEW

}  // namespace

StoredStatus::StoredStatus(const ServerStatus& s)
{
    Build(
        s.players.size(), s.playerCount, [&](size_t f) { return std::string_view(s.*kStatusMembers[f]); },
        [&](size_t i, size_t f) { return std::string_view(s.players[i].*kPlayerMembers[f]); });
}

StoredStatus::StoredStatus(const StatusViews& s)
{
    Build(
        static_cast<size_t>(s.playerCount), s.playerCount, [&](size_t f) { return s.*kStatusViews[f]; },
        [&](size_t i, size_t f) { return s.players[i].*kPlayerViews[f]; });
}

// Runs over the texts twice, first to size the block and then to fill it, so field and player must
// give the same texts both times.
template <class StatusText, class PlayerText>
void StoredStatus::Build(size_t players, int32_t playerCount, StatusText field, PlayerText player)
{
    const size_t fields = kStatusFields + players * kPlayerFields;
    size_t text = 0;
    for (size_t f = 0; f < kStatusFields; ++f)
        text += field(f).size();
    for (size_t i = 0; i < players; ++i)
        for (size_t f = 0; f < kPlayerFields; ++f)
            text += player(i, f).size();
    if (text == 0 && players == 0 && playerCount == 0)
        return;  // the empty status needs no block

    // The largest offset is the total text length: 65535 bytes still fit two-byte ends, 65536 need
    // four.
    const uint8_t width = text <= std::numeric_limits<uint16_t>::max() ? 2 : 4;
    // Left uninitialised, as the writes below fill every byte. With 2 players and 100 bytes of
    // text that is 9 + (15 + 10) * 2 + 100 = 159 bytes.
    block_ = std::make_unique_for_overwrite<char[]>(kHeaderSize + fields * width + text);
    char* out = block_.get();
    const uint32_t stored = static_cast<uint32_t>(players);
    std::memcpy(out, &playerCount, 4);
    std::memcpy(out + 4, &stored, 4);
    out[8] = static_cast<char>(width);

    char* ends = out + kHeaderSize;
    char* bytes = ends + fields * width;
    size_t end = 0;
    auto put = [&](std::string_view value) {
        if (!value.empty())
            std::memcpy(bytes + end, value.data(), value.size());
        end += value.size();
        if (width == 2) {
            const uint16_t e = static_cast<uint16_t>(end);
            // Copied bytewise because the table starts at offset 9, where wider integers would be
            // misaligned.
            std::memcpy(ends, &e, 2);
        } else {
            const uint32_t e = static_cast<uint32_t>(end);
            std::memcpy(ends, &e, 4);
        }
        ends += width;
    };
    for (size_t f = 0; f < kStatusFields; ++f)
        put(field(f));
    for (size_t i = 0; i < players; ++i)
        for (size_t f = 0; f < kPlayerFields; ++f)
            put(player(i, f));
}

// Needs a block: Text checks for one before it calls here.
size_t StoredStatus::End(size_t field) const
{
    const char* at = block_.get() + kHeaderSize;
    if (static_cast<uint8_t>(block_[8]) == 2) {
        uint16_t e;
        std::memcpy(&e, at + field * 2, 2);
        return e;
    }
    uint32_t e;
    std::memcpy(&e, at + field * 4, 4);
    return e;
}

std::string_view StoredStatus::Text(size_t field) const
{
    if (!block_)
        return {};
    const Header h = ReadHeader(block_.get());
    const size_t fields = kStatusFields + size_t{h.storedPlayers} * kPlayerFields;
    const char* bytes = block_.get() + kHeaderSize + fields * h.width;
    // A text starts where the one before it ends: ends of 6, 6 and 10 give texts of 6, 0 and 4
    // bytes.
    const size_t begin = field == 0 ? 0 : End(field - 1);
    return std::string_view(bytes + begin, End(field) - begin);
}

std::string_view StoredStatus::Field(StatusField field) const
{
    return Text(static_cast<size_t>(field));
}

int StoredStatus::StoredPlayers() const
{
    return block_ ? static_cast<int>(ReadHeader(block_.get()).storedPlayers) : 0;
}

int32_t StoredStatus::PlayerCount() const
{
    return block_ ? ReadHeader(block_.get()).playerCount : 0;
}

std::string_view StoredStatus::Player(int player, PlayerField field) const
{
    // Players follow the 15 status fields with 5 texts each: Team (3) of player 1 is text 15 + 5 +
    // 3 = 23. The index isn't checked, so player must be below StoredPlayers().
    return Text(kStatusFields + static_cast<size_t>(player) * kPlayerFields + static_cast<size_t>(field));
}

ServerStatus StoredStatus::Decode() const
{
    ServerStatus s;
    if (!block_)
        return s;
    for (size_t f = 0; f < kStatusFields; ++f)
        s.*kStatusMembers[f] = std::string(Text(f));
    // Kept apart from the number of stored players, which may differ in a ServerStatus built by a
    // caller.
    s.playerCount = PlayerCount();
    const int players = StoredPlayers();
    s.players.resize(static_cast<size_t>(players));
    for (int i = 0; i < players; ++i)
        for (size_t f = 0; f < kPlayerFields; ++f)
            s.players[static_cast<size_t>(i)].*kPlayerMembers[f] = std::string(Player(i, static_cast<PlayerField>(f)));
    return s;
}

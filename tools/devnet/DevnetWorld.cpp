/*
 * Builds a made-up population of game servers from one seeded generator, changes it in small
 * random steps and turns stored servers into reply bytes. The constructor fills the name pool
 * before it adds servers, because players are kept as indexes into that pool. servers_ holds the
 * population and byAddress_ maps an address to a position in it, so adding and removing must
 * update both together. Drift makes at most one step per call and reports it as an event, while
 * AppendReply looks up the stored indexes when a reply is wanted. The draws share rng_, so adding
 * or moving a Roll changes what a seed produces afterwards.
 */
#include "DevnetWorld.h"

#include <algorithm>
#include <array>

namespace devnet {

namespace {

const std::array<const char*, 5> kVersions = {"1.04", "1.05", "1.05b", "1.1", "1.12"};
const std::array<const char*, 14> kMaps = {"Frostmere",   "Highlands", "Ashen_Vale", "Kharn_Docks",   "Saltmarsh",
                                           "Greywatch",   "Emberfall", "The_Pits",   "Ironwood",      "Duskhold",
                                           "Mirewood",    "Stormcrag", "Old_Quarry", "Vandor_Castle"};
const std::array<const char*, 6> kGameTypes = {"CTF", "Siege", "Deathmatch", "TeamDM", "Conquest", "Assault"};
// "openplaying" is the one that shows as open; the others are all closed.
const std::array<const char*, 6> kGameModes = {"openplaying",   "openplaying", "openplaying",
                                               "closedplaying", "openwaiting", "closedwaiting"};
const std::array<uint8_t, 7> kMaxPlayers = {8, 12, 16, 16, 20, 24, 32};
const std::array<uint8_t, 5> kTimeLimits = {0, 15, 20, 30, 45};
const std::array<uint8_t, 5> kFragLimits = {0, 25, 50, 75, 100};
// These are int because 500 does not fit in a uint8_t. A GameServer stores the index into the
// three limit tables, whereas maxPlayers holds the value taken from kMaxPlayers itself.
const std::array<int, 4> kTeamFragLimits = {0, 100, 200, 500};

// Repeated empty entries are weights: 5 of the 14 give a host name without a prefix. The literal
// with \xE7 is split because a hex escape takes in every hex digit after it, and the "a" of "ais"
// would become part of the number.
const std::array<const char*, 14> kHostPrefixes = {
    "[EU] ", "[US] ", "=DK= ", "Official ", "", "", "", "{NoRules} ", "|TFC| ", "", "", "-=Ex\\Machina=- ",
    "Les Loups Fran\xE7" "ais ", "Drachenh\xC3\xB6hle "};
const std::array<const char*, 12> kHostCores = {"Vandor",   "Frost Giants", "Night Owls", "Castle Siege",
                                                "Fragfest", "Old Guard",    "Pub",        "Newbies Welcome",
                                                "C:\\Vandor\\Fans", "\\\\ Back\\Slash //", "LAN Party", "Clanbase"};
const std::array<const char*, 8> kHostSuffixes = {"", " #1", " #2", " 24/7", " CTF only", " (no bots)", " \\o/", " II"};

const std::array<const char*, 24> kNameStems = {"Ragnar", "Kat",    "Sn1per", "Bjorn",  "Mira",   "Thane",
                                                "Grim",   "Wolf",   "Zo\xEB", "Eli",    "Vex",    "Dark",
                                                "Odo",    "Quill",  "Rook",   "Sable",  "Tarn",   "Ulla",
                                                "Brand",  "Cinder", "Dusk",   "Frey",   "Hale",   "Ivo"};
const std::array<const char*, 10> kNameDecor = {"", "", "", "[VND]", "xX_", "\\", "=DK=", "|TFC|", "", "o"};

}  // namespace

World::World(const WorldOptions& options) : options_(options), rng_(options.seed), nextAddress_(options.firstAddress)
{
    // A pool of player names, some with backslashes, none longer than 12
    // bytes so that 25 players still fit into one reply.
    for (const char* decor : kNameDecor) {
        for (const char* stem : kNameStems) {
            std::string n = decor;
            n += stem;
            if (std::string(decor) == "xX_")
                n += "_Xx";
            else if (std::string(decor) == "\\")
                n += "\\";
            // The longest combination just passes: "xX_" + "Ragnar" + "_Xx" is 12 bytes.
            if (n.size() <= 12)
                names_.push_back(n);
        }
    }
    names_.push_back("Dark\\Knight");
    names_.push_back("\\o/");
    names_.push_back("Player");
    std::sort(names_.begin(), names_.end());
    // The undecorated stems come up once for each empty entry in kNameDecor. Erasing the
    // duplicates leaves each name equally likely to be drawn.
    names_.erase(std::unique(names_.begin(), names_.end()), names_.end());

    // Stops early when the address range is used up, so there may be fewer servers than asked for.
    // The argument is false because silence is handed out below, to an exact number of servers.
    for (size_t i = 0; i < options_.servers; ++i)
        if (!AddServer(false))
            break;
    // The silent ones are picked from the whole first population.
    std::vector<size_t> order(servers_.size());
    for (size_t i = 0; i < order.size(); ++i)
        order[i] = i;
    if (!options_.silentFirst)
        std::shuffle(order.begin(), order.end(), rng_);
    for (size_t i = 0; i < options_.silent && i < order.size(); ++i)
        servers_[order[i]].silent = true;
}

int World::Roll(int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rng_); }

// The pointer leads into servers_, so it holds only until the next Drift: adding may reallocate
// the vector and removing moves another server into the gap.
const GameServer* World::FindByAddress(uint32_t address) const
{
    auto it = byAddress_.find(address);
    return it == byAddress_.end() ? nullptr : &servers_[it->second];
}

Player World::NewPlayer(const GameServer& s)
{
    Player p;
    p.name = static_cast<uint16_t>(Roll(0, int(names_.size()) - 1));
    p.frags = static_cast<int16_t>(Roll(-3, 40));
    p.deaths = static_cast<int16_t>(Roll(0, 30));
    p.ping = static_cast<uint16_t>(Roll(12, 180));
    bool teams = std::string_view(kGameTypes[s.gameType]) != "Deathmatch";
    p.team = teams ? static_cast<uint8_t>(Roll(0, 1)) : 0;
    return p;
}

bool World::AddServer(bool mayBeSilent)
{
    uint32_t address;
    // Fresh addresses go first and freed ones are reused oldest first, so a client does not soon
    // see a removed server's address under a new id. Once NextServerAddress has no successor, the
    // last address is still used and only the flag changes.
    if (addressesLeft_) {
        address = nextAddress_;
        auto next = NextServerAddress(nextAddress_);
        if (next)
            nextAddress_ = *next;
        else
            addressesLeft_ = false;
    } else if (!freedAddresses_.empty()) {
        address = freedAddresses_.front();
        freedAddresses_.erase(freedAddresses_.begin());
    } else {
        return false;
    }
    GameServer s;
    s.id = nextId_++;
    s.address = address;
    s.addressText = AddressText(address);
    // 70 in 100 servers announce 19711, 20 announce 19712 to 19719 and 10 something from 20000 to
    // 29999. A portRoll of 75 falls in the second group.
    int portRoll = Roll(0, 99);
    int port = portRoll < 70 ? 19711 : portRoll < 90 ? 19711 + Roll(1, 8) : Roll(20000, 29999);
    s.portText = std::to_string(port);
    s.hostName = std::string(kHostPrefixes[Roll(0, kHostPrefixes.size() - 1)]) +
                 kHostCores[Roll(0, kHostCores.size() - 1)] + kHostSuffixes[Roll(0, kHostSuffixes.size() - 1)];
    s.version = static_cast<uint8_t>(Roll(0, kVersions.size() - 1));
    s.map = static_cast<uint8_t>(Roll(0, kMaps.size() - 1));
    s.gameType = static_cast<uint8_t>(Roll(0, kGameTypes.size() - 1));
    s.gameMode = static_cast<uint8_t>(Roll(0, kGameModes.size() - 1));
    s.maxPlayers = kMaxPlayers[Roll(0, kMaxPlayers.size() - 1)];
    s.timeLimit = static_cast<uint8_t>(Roll(0, kTimeLimits.size() - 1));
    s.fragLimit = static_cast<uint8_t>(Roll(0, kFragLimits.size() - 1));
    s.teamFragLimit = static_cast<uint8_t>(Roll(0, kTeamFragLimits.size() - 1));
    s.firstBaseComplete = static_cast<uint8_t>(Roll(0, 1));
    // Without a reply delay nothing is drawn here, so switching that option on also changes the
    // players and later servers of the same seed.
    s.delayMs = static_cast<uint16_t>(options_.replyDelayMs ? Roll(0, int(options_.replyDelayMs)) : 0);
    // Many servers are empty, most have a few players, some are full.
    int limit = std::min<int>(s.maxPlayers, 25);
    int roll = Roll(0, 9);
    // With maxPlayers 32 the limit is 25: three rolls in ten give no players, five give 1 to 12
    // and two give 12 to 25.
    int count = roll < 3 ? 0 : roll < 8 ? Roll(1, std::max(1, limit / 2)) : Roll(limit / 2, limit);
    for (int i = 0; i < count; ++i)
        s.players.push_back(NewPlayer(s));
    // Servers that join later are silent with the chance silent/servers, so 20 silent of 200 gives
    // one in ten. The test for zero servers comes before the Roll, whose upper bound would
    // otherwise be -1.
    s.silent = mayBeSilent && options_.silent > 0 && options_.servers > 0 &&
               Roll(0, int(options_.servers) - 1) < int(options_.silent);
    byAddress_[s.address] = servers_.size();
    servers_.push_back(std::move(s));
    return true;
}

// Fills the gap with the last server instead of shifting the rest, so only one other index in
// byAddress_ needs correcting. The order of servers_ is not kept. When the last server itself is
// removed, the move is skipped, as it would be a move onto itself.
void World::RemoveAt(size_t index)
{
    byAddress_.erase(servers_[index].address);
    freedAddresses_.push_back(servers_[index].address);
    if (index + 1 != servers_.size()) {
        servers_[index] = std::move(servers_.back());
        byAddress_[servers_[index].address] = index;
    }
    servers_.pop_back();
}

void World::ChangeStatus(GameServer& s)
{
    // Every change shows in the reply: scores and pings always move.
    for (auto& p : s.players) {
        p.frags = static_cast<int16_t>(std::min(999, p.frags + Roll(0, 3)));
        p.deaths = static_cast<int16_t>(std::min(999, p.deaths + Roll(0, 2)));
        p.ping = static_cast<uint16_t>(std::clamp(p.ping + Roll(-15, 15), 5, 400));
    }
    int limit = std::min<int>(s.maxPlayers, 25);
    int joins = Roll(0, 2), leaves = Roll(0, 2);
    // Leaving comes before joining, so a full server can replace players within one change.
    for (int i = 0; i < leaves && !s.players.empty(); ++i)
        s.players.erase(s.players.begin() + Roll(0, int(s.players.size()) - 1));
    for (int i = 0; i < joins && int(s.players.size()) < limit; ++i)
        s.players.push_back(NewPlayer(s));
    // The map is sure to differ, because the step is 1 to 13 with 14 maps: map 12 with step 5
    // becomes 17 % 14 = 3. Players still present start again from zero.
    if (s.players.empty() || Roll(0, 9) == 0) {
        // An empty server still changes: its map rotates.
        s.map = static_cast<uint8_t>((s.map + 1 + Roll(0, kMaps.size() - 2)) % kMaps.size());
        for (auto& p : s.players)
            p.frags = p.deaths = 0;
    }
    if (Roll(0, 19) == 0)
        s.gameMode = static_cast<uint8_t>(Roll(0, kGameModes.size() - 1));
    if (!s.players.empty()) {
        // Whatever else happened, one of the first players scores, so that a
        // changed server never answers exactly as before.
        Player& p = s.players[size_t(Roll(0, int(std::min<size_t>(s.players.size(), 20)) - 1))];
        // At the cap of 999 the score goes back to 0, since staying there would show no change.
        p.frags = static_cast<int16_t>(p.frags < 999 ? p.frags + 1 : 0);
    }
}

WorldEvent World::Drift()
{
    const size_t target = options_.servers;
    int roll = Roll(0, 99);
    // With a target of 200 the slack is 21: above 221 servers a removal is forced, below 179 an
    // addition. In between, 8 rolls in 100 remove, 8 add and the rest change a status.
    bool remove = !servers_.empty() && (roll < 8 || servers_.size() > target + target / 10 + 1);
    bool add = !remove && (roll >= 92 || servers_.empty() || servers_.size() + target / 10 + 1 < target);
    if (remove) {
        size_t index = size_t(Roll(0, int(servers_.size()) - 1));
        // The id is read first because RemoveAt puts another server in this slot or drops it.
        int32_t id = servers_[index].id;
        RemoveAt(index);
        return {WorldEvent::Kind::Removed, id};
    }
    // If no address is left, AddServer fails and the step becomes a status change. With no server
    // to change either, the event carries id 0, which no server has because ids start at 1.
    if (add && AddServer(true))
        return {WorldEvent::Kind::Added, servers_.back().id};
    if (servers_.empty())
        return {WorldEvent::Kind::Changed, 0};
    GameServer& s = servers_[size_t(Roll(0, int(servers_.size()) - 1))];
    ChangeStatus(s);
    return {WorldEvent::Kind::Changed, s.id};
}

unsigned World::ReplyDelayMs(const GameServer& s)
{
    unsigned delay = 0;
    if (options_.replyDelayMs)
        delay = s.delayMs + unsigned(Roll(0, int(std::max(1u, options_.replyDelayMs / 10))));
    if (options_.pathDelayMs) {
        // Jitter is capped at the path delay so the sum cannot go below zero: 60 with jitter 10
        // gives 50 to 70. A negative roll turned unsigned wraps, and the addition wraps it back.
        const int jitter = int(std::min(options_.pathJitterMs, options_.pathDelayMs));
        delay += options_.pathDelayMs + unsigned(Roll(-jitter, jitter));
    }
    return delay;
}

void World::AppendReply(std::string& out, const GameServer& s) const
{
    // The fields are mostly views into s, names_ and the tables, so f must not outlive this call
    // or a change to the world.
    ReplyFields f;
    f.version = kVersions[s.version];
    f.hostName = s.hostName;
    f.hostPort = s.portText;
    f.map = kMaps[s.map];
    f.gameType = kGameTypes[s.gameType];
    f.gameMode = kGameModes[s.gameMode];
    f.numPlayers = int(s.players.size());
    f.maxPlayers = s.maxPlayers;
    f.timeLimit = kTimeLimits[s.timeLimit];
    f.fragLimit = kFragLimits[s.fragLimit];
    f.teamFragLimit = kTeamFragLimits[s.teamFragLimit];
    f.firstBaseComplete = s.firstBaseComplete;
    f.players.reserve(s.players.size());
    for (const auto& p : s.players)
        f.players.push_back({names_[p.name], p.frags, p.deaths, p.ping, p.team});
    AppendStatusReply(out, f);
}

}  // namespace devnet

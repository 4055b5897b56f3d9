#pragma once
// The servers a player keeps: favourites, and the last servers joined with
// the time of the join. Kept by address and game port as the global server
// sends them, in the file `quenlo_servers` beside the two settings files:
// text, one server a line,
//
//   quenlo_servers 1
//   favourite <address> <port>
//   joined <address> <port> <seconds since 1970, UTC> <name>
//
// with a space, '%', control bytes and bytes from 0x7F on written as %XX in
// the fields, so that every field is one word of any bytes. Lines of any
// other kind are skipped when read (a later version may add some), as are
// lines that do not parse; a file without the first line is no such file.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

struct SavedServer {
    std::string address;
    std::string port;
    bool operator==(const SavedServer&) const = default;
};

struct RecentServer {
    SavedServer server;
    int64_t joinedAt = 0;  // seconds since 1970, UTC
    std::string name;      // the server's name at the join, as it sent it
    bool operator==(const RecentServer&) const = default;
};

class SavedServers {
public:
    static constexpr size_t kMaxRecent = 20;
    // Far more than anyone keeps; bounds what a file can make us hold.
    static constexpr size_t kMaxFavourites = 5000;

    bool IsFavourite(std::string_view address, std::string_view port) const;
    // True when it changed anything.
    bool SetFavourite(const SavedServer& server, bool on);
    const std::vector<SavedServer>& Favourites() const { return favourites_; }

    // A join: the server goes to the front of the recent ones (once).
    void NoteJoin(const SavedServer& server, std::string name, int64_t when);
    // Newest first.
    const std::vector<RecentServer>& Recent() const { return recent_; }

    bool operator==(const SavedServers&) const = default;

private:
    friend std::optional<SavedServers> DecodeSavedServers(std::string_view bytes);

    std::vector<SavedServer> favourites_;
    std::vector<RecentServer> recent_;
};

inline constexpr const char* kSavedServersFileName = "quenlo_servers";
// Files larger than this are not read.
inline constexpr size_t kMaxSavedServersFile = 1 << 20;

std::string EncodeSavedServers(const SavedServers& saved);
std::optional<SavedServers> DecodeSavedServers(std::string_view bytes);

// Nothing when the file is missing, too large or not such a file.
std::optional<SavedServers> ReadSavedServersFile(const std::string& path);
// Written whole (WriteWholeFile), so that a full disk or a crash leaves the
// old file.
bool WriteSavedServersFile(const std::string& path, const SavedServers& saved);

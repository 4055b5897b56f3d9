#pragma once
// What a second start of the program says to the one already running: show
// your window, with the token (if any) with which the desktop lets a window
// come to the front. One line, "SHOW" or "SHOW <token>", ended by a line
// feed; the running program answers "OK\n" once it has shown its window.
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

inline constexpr size_t kShowRequestMaxBytes = 512;
inline constexpr std::string_view kShowRequestReply = "OK\n";

// The request line for this token; a token that could not travel whole in
// one (too long, spaces or control bytes) is left out.
std::string EncodeShowRequest(std::string_view token);

// The token of a complete request (empty for "SHOW"); nothing for bytes that
// are not a whole request (yet), or are not one at all.
std::optional<std::string> DecodeShowRequest(std::string_view bytes);

// Whether more bytes could still make these a request: false once they
// cannot (a line feed has come, the limit is reached, or they start wrong).
bool ShowRequestIncomplete(std::string_view bytes);

// Where the running program listens: in the user's private runtime folder
// (`runtimeDir`, from XDG_RUNTIME_DIR), named after the instance lock's name.
// Empty when there is no such folder or the path would not fit a local
// socket address.
std::string ShowRequestSocketPath(const char* runtimeDir, std::string_view lockName);

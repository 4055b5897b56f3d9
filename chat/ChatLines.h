#pragma once
// The lines the client writes to the chat server, each ending in CR LF.
#include <cstddef>
#include <string>
#include <vector>

// The registration pair, written in one go: NICK, then USER with the
// nickname as user name and the program's name as the full name.
std::string RegistrationLines(const std::string& nickname);
std::string PongLine(const std::string& token);
std::string JoinLine(const std::string& channel);
// The channels joined again in as few JOIN lines as fit kMaxJoinLineLength
// bytes each (with CR LF), comma-separated in the order given. A name that
// could not go in a JOIN list (empty, or with a space, comma, CR, LF or NUL
// in it) is left out; a name too long to share a line goes alone.
inline constexpr std::size_t kMaxJoinLineLength = 400;
std::vector<std::string> JoinListLines(const std::vector<std::string>& channels);
std::string PartLine(const std::string& channel);
std::string ListLine();
std::string NickLine(const std::string& nickname);
// "NOTICE target :text".
std::string NoticeLine(const std::string& target, const std::string& text);
// The program's name and version, as a VERSION request is answered.
std::string ClientVersionText();
// Anything typed after a "/", sent as it is.
std::string RawLine(const std::string& text);

// Servers cut or refuse lines longer than 512 bytes, and a relayed message
// also carries the sender's nick!user@host in front. Messages are written in
// lines of at most this many bytes (without CR LF), which leaves room for a
// prefix of about 110 bytes.
inline constexpr std::size_t kMaxMessageLineLength = 400;

// A message ("PRIVMSG target :text") or an action ("PRIVMSG target
// :\x01ACTION text\x01"). A text too long for one line is sent as several:
// each part ends after the last space that fits, or, in a word longer than
// a line, between characters when the text is valid UTF-8. Every part of a
// message starts with prefix (the user's own style codes), and each part of
// an action is an action of its own. An empty text is one line.
//
// The texts are the parts as they go out (line breaks flattened, prefix
// added): what the user's own echo shows.
std::vector<std::string> PrivmsgTexts(const std::string& target, const std::string& text,
                                      const std::string& prefix = "");
std::vector<std::string> ActionTexts(const std::string& target, const std::string& text);
// The line of one part.
std::string PrivmsgLine(const std::string& target, const std::string& part);
std::string ActionLine(const std::string& target, const std::string& part);
std::vector<std::string> PrivmsgLines(const std::string& target, const std::string& text,
                                      const std::string& prefix = "");
std::vector<std::string> ActionLines(const std::string& target, const std::string& text);

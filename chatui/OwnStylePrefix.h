#pragma once
// The format codes put in front of the user's own plain messages.
#include <string>

struct UserSettings;

// In this order: 0x03 and the text colour as "%02d"; "," and the background
// as "%02d" (only together with a text colour); 0x02 for bold; 0x1F for
// underline. Empty when nothing is set. A stored colour index outside 0..15
// writes no colour code, so that it cannot swallow digits of the message.
std::string OwnStylePrefix(const UserSettings& settings);

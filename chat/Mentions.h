#pragma once
// Whether a line names the user: the nick as a word of its own, compared as
// the server compares nicks. A word ends where a byte could not be part of
// a nick (letters, digits and []\`_^{|}- can), so "me," and "@me" name "me"
// but "meme" and "me_" do not.
#include <string_view>

#include "chat/NameCase.h"

bool NamesNick(std::string_view text, std::string_view nick, CaseMapping mapping);

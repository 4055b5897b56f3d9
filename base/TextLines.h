// The line-a-record text files the program keeps (kept channels, ignored
// nicks, saved servers) are read line by line alike: each line ends at LF,
// a CR before it is dropped (a file edited on Windows), and a last line
// without LF still counts.
#pragma once

#include <cstddef>
#include <string_view>

template <typename Visit>
void ForEachTextLine(std::string_view bytes, Visit&& visit)
{
    while (!bytes.empty()) {
        const std::size_t end = bytes.find('\n');
        std::string_view line = bytes.substr(0, end);
        bytes = end == std::string_view::npos ? std::string_view() : bytes.substr(end + 1);
        if (!line.empty() && line.back() == '\r')
            line.remove_suffix(1);
        visit(line);
    }
}

/*
 * Checks the one-line "SHOW" request, with or without a token, and the path of its socket. The two
 * directions treat a bad token differently: the encoder drops it and still makes a plain request,
 * while the decoder refuses the whole line.
 */
#include <gtest/gtest.h>

#include "app/ShowRequest.h"

TEST(ShowRequest, ATokenTravelsWholeOrNotAtAll)
{
    EXPECT_EQ(EncodeShowRequest(""), "SHOW\n");
    EXPECT_EQ(EncodeShowRequest("gnome-shell/quenlo/1234-0-host_TIME567"), "SHOW gnome-shell/quenlo/1234-0-host_TIME567\n");
    for (std::string bad : {std::string("two words"), std::string("line\nfeed"), std::string(600, 'a'), std::string("nul\0x", 5)})
        EXPECT_EQ(EncodeShowRequest(bad), "SHOW\n") << bad;
    // A token of 500 characters passes and one of 600 does not; the exact limit between them is
    // not pinned here.
    for (std::string token : {std::string(), std::string("abc"), std::string(500, 'z')})
        EXPECT_EQ(DecodeShowRequest(EncodeShowRequest(token)), token);
}

TEST(ShowRequest, OnlyAWholeRequestLineIsTaken)
{
    struct Case {
        std::string bytes;
        // An empty token is a valid request that carries none, while nullopt means that no request
        // was recognised.
        std::optional<std::string> token;
        bool incomplete;
    } cases[] = {
        {"", std::nullopt, true},
        {"SH", std::nullopt, true},
        {"SHOW", std::nullopt, true},
        {"SHOW tok", std::nullopt, true},
        {"SHOW\n", "", false},
        {"SHOW\r\n", "", false},
        {"SHOW tok\nmore", "tok", false},
        {"SHOWtok\n", std::nullopt, false},
        {"SHOW \n", std::nullopt, false},
        {"SHOW a b\n", std::nullopt, false},
        {"show\n", std::nullopt, false},
        {"QUIT\n", std::nullopt, false},
        {"X", std::nullopt, false},
        {"SHOW " + std::string(600, 'a'), std::nullopt, false},
        {"SHOW " + std::string(600, 'a') + "\n", std::nullopt, false},
        {std::string("SHOW \x01\n"), std::nullopt, false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(DecodeShowRequest(c.bytes), c.token) << c.bytes;
        // Incomplete means that more bytes could still make a request. "X" cannot begin one, and
        // 600 letters without a newline are already too many, so neither is worth waiting for.
        EXPECT_EQ(ShowRequestIncomplete(c.bytes), c.incomplete) << c.bytes;
    }
}

TEST(ShowRequest, TheSocketLivesInThePrivateRuntimeFolder)
{
    EXPECT_EQ(ShowRequestSocketPath("/run/user/1000", "quenlo-ann"), "/run/user/1000/quenlo-ann.show");
    EXPECT_EQ(ShowRequestSocketPath("/run/user/1000/", "quenlo-ann"), "/run/user/1000/quenlo-ann.show");
    // An empty result means there is no usable path: the folder must be given and absolute, and
    // the name must not climb out of it.
    EXPECT_EQ(ShowRequestSocketPath(nullptr, "quenlo-ann"), "");
    EXPECT_EQ(ShowRequestSocketPath("", "quenlo-ann"), "");
    EXPECT_EQ(ShowRequestSocketPath("relative/dir", "quenlo-ann"), "");
    EXPECT_EQ(ShowRequestSocketPath("/run/user/1000", "../x"), "");
    // This folder alone is 121 characters, more than the 108 bytes that a Unix socket address has
    // for its path on Linux.
    EXPECT_EQ(ShowRequestSocketPath(("/" + std::string(120, 'd')).c_str(), "quenlo-ann"), "");
}

/*
 * Checks the saved servers in memory, as text and on disk. The first test fills a list, encodes it
 * and expects decoding to give an equal one, then feeds the decoder damaged text. The second works
 * in a real temporary folder, where it forces a write to fail and then makes the file too large.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <random>

#include "base/WholeFile.h"
#include "browser/SavedServers.h"

TEST(SavedServers, FavouritesAndTheLastTwentyJoinsSurviveTheFile)
{
    SavedServers s;
    EXPECT_TRUE(s.SetFavourite({"10.0.0.1", "19711"}, true));
    // The result tells whether anything changed, so setting the same favourite twice gives false.
    EXPECT_FALSE(s.SetFavourite({"10.0.0.1", "19711"}, true));
    EXPECT_TRUE(s.SetFavourite({"10.0.0.2", "7 7"}, true));
    EXPECT_TRUE(s.IsFavourite("10.0.0.2", "7 7"));
    EXPECT_FALSE(s.IsFavourite("10.0.0.2", "77"));
    // The newest join comes first and the list holds twenty, so servers 24 down to 5 remain.
    // Joining 10 again only moves it; a duplicate would have pushed 5 off the end.
    for (int i = 0; i < 25; ++i)
        s.NoteJoin({"10.0.1." + std::to_string(i), "1"}, "Server " + std::to_string(i), 1000 + i);
    s.NoteJoin({"10.0.1.10", "1"}, "Caf\xE9 \\ 100%\nx", 2000);  // again: to the front, once
    ASSERT_EQ(s.Recent().size(), SavedServers::kMaxRecent);
    EXPECT_EQ(s.Recent()[0].server.address, "10.0.1.10");
    EXPECT_EQ(s.Recent()[0].joinedAt, 2000);
    EXPECT_EQ(s.Recent()[1].server.address, "10.0.1.24");
    EXPECT_EQ(s.Recent().back().server.address, "10.0.1.5");

    const std::string text = EncodeSavedServers(s);
    EXPECT_EQ(text.substr(0, 60), "quenlo_servers 1\nfavourite 10.0.0.1 19711\nfavourite 10.0.0.2");
    // Fields are separated by spaces and records by line ends, so both are escaped inside a name,
    // as are the percent sign and the byte E9.
    EXPECT_NE(text.find("joined 10.0.1.10 1 2000 Caf%E9%20\\%20100%25%0Ax\n"), std::string::npos) << text;
    EXPECT_EQ(DecodeSavedServers(text), s);
    EXPECT_TRUE(s.SetFavourite({"10.0.0.1", "19711"}, false));
    EXPECT_FALSE(s.IsFavourite("10.0.0.1", "19711"));

    // Not such a file; lines of other kinds and broken ones are skipped.
    EXPECT_FALSE(DecodeSavedServers(""));
    EXPECT_FALSE(DecodeSavedServers("favourite 10.0.0.1 1\n"));
    // The broken lines have a bad escape, a missing port and a negative time. Only the last
    // favourite is whole, and its CRLF ending is accepted.
    const auto read = DecodeSavedServers("quenlo_servers 1\r\nnote x\nfavourite %zz 1\nfavourite a\n"
                                         "joined a b -1 n\nfavourite 10.0.0.9 5\r\n");
    ASSERT_TRUE(read);
    ASSERT_EQ(read->Favourites().size(), 1u);
    EXPECT_EQ(read->Favourites()[0], (SavedServer{"10.0.0.9", "5"}));
    EXPECT_TRUE(read->Recent().empty());
}

TEST(SavedServers, TheFileIsReplacedWholeOrNotAtAll)
{
    const auto dir = std::filesystem::temp_directory_path() / ("saved-servers-" + std::to_string(std::random_device{}()));
    std::filesystem::create_directories(dir);
    const std::string path = (dir / kSavedServersFileName).string();
    SavedServers s;
    s.SetFavourite({"10.0.0.1", "19711"}, true);
    ASSERT_TRUE(WriteSavedServersFile(path, s));
    EXPECT_EQ(ReadSavedServersFile(path), s);
    EXPECT_FALSE(std::filesystem::exists(WholeFileTempPath(path)));

    // A folder where the temporary file goes: the write fails, the old file stays.
    std::filesystem::create_directory(WholeFileTempPath(path));
    // An empty list, so a write that got through even in part would show as the favourite missing
    // below.
    SavedServers other;
    EXPECT_FALSE(WriteSavedServersFile(path, other));
    EXPECT_EQ(ReadSavedServersFile(path), s);
    std::filesystem::remove(WholeFileTempPath(path));

    // Too large to be read.
    std::ofstream(path, std::ios::binary) << "quenlo_servers 1\n" << std::string(kMaxSavedServersFile, '#');
    // The header is valid, so it is the size that makes the read fail.
    EXPECT_FALSE(ReadSavedServersFile(path));
    EXPECT_FALSE(ReadSavedServersFile((dir / "missing").string()));
    std::filesystem::remove_all(dir);
}

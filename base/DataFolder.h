#pragma once
// Where the program keeps what the user makes: the two settings files and
// the chat logs. That is the working folder, as it always was, unless the
// working folder cannot be written (a program unpacked under a system
// folder, started from a read-only medium): then the per-user data folder,
// so that nothing the user saves is lost.
#include <functional>
#include <string>

struct DataFolder {
    // Empty for the working folder itself (names stay relative).
    std::string folder;
    // Why the files are not in the working folder; empty when they are.
    std::string why;

    // Where the file `name` is written.
    std::string PathOf(const std::string& name) const { return folder.empty() ? name : folder + "/" + name; }
    // Where the file `name` is read: the data folder's own file when it has
    // one, else the working folder's, so that settings left there by an
    // earlier start are kept.
    std::string ReadPathOf(const std::string& name, const std::function<bool(const std::string&)>& exists) const;
};

// The rule: the working folder while it can be written, else `userFolder`.
DataFolder ChooseDataFolder(bool workingWritable, const std::string& workingFolder, const std::string& userFolder);

// The status window's one line about it; empty when nothing changed.
std::string DataFolderNotice(const DataFolder& data);

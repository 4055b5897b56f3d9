/*
 * Picks the folder for the user's files; an empty folder stands for the working folder throughout,
 * so the other functions branch on that alone.
 */
#include "base/DataFolder.h"

std::string DataFolder::ReadPathOf(const std::string& name,
                                   const std::function<bool(const std::string&)>& exists) const
{
    if (folder.empty())
        return name;
    const std::string own = PathOf(name);
    // When neither file exists, the answer is the path that PathOf gives for writing.
    if (exists(own) || !exists(name))
        return own;
    return name;
}

DataFolder ChooseDataFolder(bool workingWritable, const std::string& workingFolder, const std::string& userFolder)
{
    if (workingWritable || userFolder.empty())
        return {};
    return DataFolder{userFolder, "the working folder " + workingFolder + " cannot be written"};
}

std::string DataFolderNotice(const DataFolder& data)
{
    if (data.folder.empty())
        return {};
    return "Settings and chat logs are kept in " + data.folder + ": " + data.why + ".";
}

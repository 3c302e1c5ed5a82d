#include "rules/data_folder.h"

std::string folderOfProgram(const std::string& programPath, const char* separators)
{
    const std::string::size_type last = programPath.find_last_of(separators);
    if (last == std::string::npos) return "";
    // A program at the root of its file system is in the root folder.
    return last == 0 ? programPath.substr(0, 1) : programPath.substr(0, last);
}

std::vector<std::string> dataFolderCandidates(const std::string& programFolder,
                                              const std::string& installedData)
{
    std::vector<std::string> candidates = {""};
    if (programFolder.empty()) return candidates;
    // "/" separates folders on every system the editor runs on; a root
    // folder ("/", "C:\") already ends in a separator.
    const char last = programFolder.back();
    const std::string inside = last == '/' || last == '\\' ? programFolder : programFolder + "/";
    candidates.push_back(programFolder);
    candidates.push_back(inside + "..");
    if (!installedData.empty()) candidates.push_back(inside + installedData);
    return candidates;
}

std::string spritesFolderIn(const std::string& dataFolder)
{
    if (dataFolder.empty()) return "sprites";
    const char last = dataFolder.back();
    return dataFolder + (last == '/' || last == '\\' ? "sprites" : "/sprites");
}

std::string chooseSpritesFolder(const std::vector<std::string>& candidates,
                                const std::function<bool(const std::string&)>& isFolder)
{
    for (const std::string& candidate : candidates) {
        const std::string sprites = spritesFolderIn(candidate);
        if (isFolder(sprites)) return sprites;
    }
    return spritesFolderIn("");
}

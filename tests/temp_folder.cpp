/*
 * Gives a test a folder of its own, removed with everything in it when the object goes, and
 * helpers to fill and inspect it. A missing file reads as empty, and a folder that can't be opened
 * lists as empty.
 */
#include "temp_folder.h"

#include <dirent.h>
#include <sys/stat.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

TempFolder::TempFolder()
{
    const char* base = std::getenv("TMPDIR");
    std::string pattern = std::string(base ? base : "/tmp") + "/gorvane-test-XXXXXX";
    // The X's are overwritten in place, so `pattern` then holds the real path.
    if (mkdtemp(pattern.data()) == nullptr) {
        std::perror("mkdtemp");
        std::abort();
    }
    path = pattern;
    chmod(path.c_str(), 0755);  // tests that run the editor as another user reach into it
}

TempFolder::~TempFolder()
{
    std::error_code ignored;
    // A test may have taken away the owner's rights, which removal needs.
    std::filesystem::permissions(path, std::filesystem::perms::owner_all,
                                 std::filesystem::perm_options::add, ignored);
    std::filesystem::remove_all(path, ignored);
}

std::string readFile(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream contents;
    contents << in.rdbuf();
    return contents.str();
}

void writeFile(const std::string& path, const std::string& contents)
{
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << contents;
}

bool fileExists(const std::string& path)
{
    struct stat status;
    // Links aren't followed: a dangling one still exists.
    return lstat(path.c_str(), &status) == 0;
}

std::string makeDeepPath(const std::string& base, std::size_t length)
{
    constexpr std::size_t kFolderName = 200, kLeastFileName = 30;
    std::string path = base;
    // Leaves a file name of at most 231 characters, under the usual limit of 255. From a base of
    // 10 to a length of 300, one folder makes 211, and the name takes the other 88 after its
    // slash.
    while (path.size() + 1 + kFolderName + 1 + kLeastFileName < length) {
        path += "/" + std::string(kFolderName, 'd');
        mkdir(path.c_str(), 0755);
    }
    return path + "/" + std::string(length - path.size() - 1, 'f');
}

std::set<std::string> folderEntries(const std::string& path)
{
    std::set<std::string> names;
    DIR* directory = opendir(path.c_str());
    if (directory == nullptr) return names;
    while (const dirent* entry = readdir(directory)) {
        const std::string name = entry->d_name;
        if (name != "." && name != "..") names.insert(name);
    }
    closedir(directory);
    return names;
}

mode_t modeOf(const std::string& path)
{
    struct stat status;
    if (stat(path.c_str(), &status) != 0) return 0;
    // Drops the file type, keeping setuid, setgid and sticky.
    return status.st_mode & 07777;
}

/*
 * Makes the test folder under $TMPDIR, or /tmp without it, and reads modes and names by POSIX
 * calls. Failing to make the folder aborts the program; the readers answer a failure with 0 or an
 * empty set.
 */
#include <dirent.h>
#include <sys/stat.h>

#include <cstdio>
#include <cstdlib>

#include "temp_folder.h"

TempFolder::TempFolder()
{
    const char* base = std::getenv("TMPDIR");
    std::string pattern = std::string(base ? base : "/tmp") + "/gorvane-test-XXXXXX";
    // mkdtemp replaces the X's in place, so `pattern` holds the real path afterwards.
    if (mkdtemp(pattern.data()) == nullptr) {
        std::perror("mkdtemp");
        std::abort();
    }
    path = pattern;
    chmod(path.c_str(), 0755);  // tests that run the editor as another user reach into it
}

mode_t modeOf(const std::string& path)
{
    struct stat status;
    if (stat(path.c_str(), &status) != 0) return 0;
    // Drops the file type but keeps the set-id and sticky bits.
    return status.st_mode & 07777;
}

std::set<std::string> folderEntries(const std::string& path)
{
    std::set<std::string> names;
    DIR* folder = opendir(path.c_str());
    if (folder == nullptr) return names;
    while (const dirent* entry = readdir(folder)) {
        const std::string name = entry->d_name;
        if (name != "." && name != "..") names.insert(name);
    }
    closedir(folder);
    return names;
}

// Recovery folders on POSIX systems: the user's state folder, as the XDG
// base directory rules name it, then the system's temporary folder.
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>

#include "level/recovery_copy.h"

namespace {

constexpr const char* kEditorFolder = "gorvane-editor";

// Only an absolute path counts, as the XDG rules say.
std::string absoluteFromEnvironment(const char* name)
{
    const char* value = std::getenv(name);
    return value != nullptr && value[0] == '/' ? value : "";
}

std::string homeFolder()
{
    std::string home = absoluteFromEnvironment("HOME");
    if (!home.empty()) return home;
    const passwd* user = getpwuid(getuid());
    return user != nullptr && user->pw_dir != nullptr ? user->pw_dir : "";
}

// Makes the folder and any missing parents, for the user alone.
void makeFolders(const std::string& path)
{
    for (std::string::size_type slash = path.find('/', 1); slash != std::string::npos;
         slash = path.find('/', slash + 1)) {
        mkdir(path.substr(0, slash).c_str(), 0700);
    }
    mkdir(path.c_str(), 0700);
}

}  // namespace

std::vector<std::string> prepareRecoveryFolders()
{
    std::vector<std::string> folders;
    std::string state = absoluteFromEnvironment("XDG_STATE_HOME");
    const std::string home = homeFolder();
    if (state.empty() && !home.empty()) state = home + "/.local/state";
    if (!state.empty()) {
        folders.push_back(state + "/" + kEditorFolder);
        makeFolders(folders.back());
    }
    const std::string temporary = absoluteFromEnvironment("TMPDIR");
    folders.push_back(temporary.empty() ? "/tmp" : temporary);
    return folders;
}

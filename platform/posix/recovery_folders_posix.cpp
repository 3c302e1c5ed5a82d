// Recovery folders on POSIX systems: the user's state folder, as the XDG
// base directory rules name it, then the temporary folder $TMPDIR names,
// then /tmp, which is there even when $TMPDIR names something unusable.
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>

#include "platform/recovery_folders.h"

namespace {

constexpr const char* kEditorFolder = "gorvane-editor";
constexpr const char* kSystemTemporaryFolder = "/tmp";

// Only an absolute path counts, as the XDG rules say.
std::string absoluteFromEnvironment(const char* name)
{
    const char* value = std::getenv(name);
    return value != nullptr && value[0] == '/' ? value : "";
}

std::string withoutTrailingSlashes(std::string path)
{
    while (path.size() > 1 && path.back() == '/') path.pop_back();
    return path;
}

std::string homeFolder()
{
    std::string home = absoluteFromEnvironment("HOME");
    if (!home.empty()) return home;
    const passwd* user = getpwuid(getuid());
    return user != nullptr && user->pw_dir != nullptr ? user->pw_dir : "";
}

}  // namespace

std::vector<std::string> sys::candidateRecoveryFolders()
{
    std::vector<std::string> folders;
    std::string state = withoutTrailingSlashes(absoluteFromEnvironment("XDG_STATE_HOME"));
    const std::string home = withoutTrailingSlashes(homeFolder());
    if (state.empty() && !home.empty()) state = (home == "/" ? "" : home) + "/.local/state";
    if (!state.empty()) folders.push_back(state + "/" + kEditorFolder);
    const std::string temporary = withoutTrailingSlashes(absoluteFromEnvironment("TMPDIR"));
    if (!temporary.empty() && temporary != kSystemTemporaryFolder) folders.push_back(temporary);
    folders.push_back(kSystemTemporaryFolder);
    return folders;
}

// The folder and any missing parents, for the user alone.
void sys::makeRecoveryFolder(const std::string& path)
{
    for (std::string::size_type slash = path.find('/', 1); slash != std::string::npos;
         slash = path.find('/', slash + 1)) {
        mkdir(path.substr(0, slash).c_str(), 0700);
    }
    mkdir(path.c_str(), 0700);
}

// A folder is the user's own if it belongs to the user (or to the system,
// as /tmp does) and no one else may write to it, or only as /tmp lets them:
// sticky, so that no one but a file's owner (and the folder's) may remove
// or rename it. The write bits of its group also stand for any ACL entry
// that lets someone write.
FolderRefusal sys::recoveryFolderRefusal(const std::string& folder)
{
    struct stat status = {};
    if (stat(folder.c_str(), &status) != 0 || !S_ISDIR(status.st_mode)) return FolderRefusal::none;
    if (status.st_uid != geteuid() && status.st_uid != 0) return FolderRefusal::anotherUsers;
    const bool othersMayWrite = (status.st_mode & (S_IWGRP | S_IWOTH)) != 0;
    if (othersMayWrite && (status.st_mode & S_ISVTX) == 0) return FolderRefusal::othersMayWrite;
    return FolderRefusal::none;
}

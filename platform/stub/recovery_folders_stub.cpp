// The stub port's recovery folders: none. A port must give the user's own
// folders for state and for temporary files, best first.
#include "platform/recovery_folders.h"

std::vector<std::string> sys::candidateRecoveryFolders()
{
    return {};
}

void sys::makeRecoveryFolder(const std::string&) {}

FolderRefusal sys::recoveryFolderRefusal(const std::string&)
{
    return FolderRefusal::none;
}

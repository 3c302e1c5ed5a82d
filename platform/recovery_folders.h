// The recovery folders as each system has them (platform/posix/
// recovery_folders_posix.cpp, platform/windows/, platform/stub/): where working
// and recovery copies go, best first. Which of them are used, and what is
// told of those refused, is the save's (save/recovery_copy.h).
#pragma once

#include <string>
#include <vector>

// Why an existing folder is not the user's own, and so takes no copy:
// someone else could delete the copies in it, or rename them.
enum class FolderRefusal {
    none,            // the user's own: theirs or the system's, and no one else may write it
                     // (or only in a sticky folder such as /tmp, which keeps each file its owner's)
    anotherUsers,    // it belongs to another user
    othersMayWrite,  // others may write to it (its group, anyone, an ACL entry)
};

namespace sys {

// The folders a recovery copy may go to, best first, whatever they are.
std::vector<std::string> candidateRecoveryFolders();

// Makes the folder, with its parents, for the user alone, if it is missing.
void makeRecoveryFolder(const std::string& folder);

// Whether an existing folder is the user's own (a missing one is refused by
// nothing).
FolderRefusal recoveryFolderRefusal(const std::string& folder);

}  // namespace sys

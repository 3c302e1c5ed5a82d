/*
 * Turns each newly refused recovery folder into one line on standard error, with its reason in
 * words.
 */
#include "process/recovery_notices.h"

#include <new>
#include <string>

#include "process/standard_streams.h"
#include "rules/shown_path.h"
#include "save/recovery_copy.h"

namespace {

const char* refusalReason(FolderRefusal why)
{
    switch (why) {
    case FolderRefusal::anotherUsers: return "it belongs to another user";
    case FolderRefusal::othersMayWrite: return "others may write to it";
    case FolderRefusal::none: break;
    }
    return "";
}

}  // namespace

void tellOfRefusedRecoveryFolders()
{
    // Building a message allocates: a bad_alloc stops here instead of reaching the caller, and the
    // folders not yet named in this call go unmentioned.
    try {
        for (const RefusedFolder& refused : newlyRefusedRecoveryFolders()) {
            sayOnStandardError("The recovery folder \"" + shownPath(refused.folder) +
                               "\" is not used: " + refusalReason(refused.why) + ".");
        }
    } catch (const std::bad_alloc&) {
        // Memory has run out: the folder was left out all the same.
    }
}

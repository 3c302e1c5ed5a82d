// The working copy's flow, the same on every system; the steps that differ
// are in working_copy_system.h.
#include "save/working_copy.h"

#include <new>
#include <sstream>

#include "level/level_file.h"
#include "save/file_contents.h"
#include "save/file_names.h"
#include "save/recovery_copy.h"
#include "save/working_copy_system.h"

namespace {

// Names with a random part, tried in each folder before it counts as one
// that takes no copy: only a fault, never a name someone planted, makes it
// fail.
constexpr int kWorkingCopyNameTries = 100;

enum class Writing { written, nameTaken, failed };

// One version of the grid, written whole through a replacement of the
// working copy (or, for a new one, of a name nothing holds yet), left held.
Writing writeVersion(const std::string& path, const LevelGrid& grid, bool first,
                     SystemHandle& heldFile)
{
    try {
        FileReplacement replacement;
        const ReplacedFile kind = first ? ReplacedFile::newFile : ReplacedFile::workingCopy;
        std::istringstream text(levelText(&grid), std::ios::in | std::ios::binary);
        if (beginFileReplacement(path, replacement, kind) &&
            writeCopy(replacement, text, &heldFile)) {
            return Writing::written;
        }
        return replacement.nameTaken ? Writing::nameTaken : Writing::failed;
    } catch (const std::bad_alloc&) {
        // Out of memory: the replacement has thrown its file away, and the
        // stream is closed for whatever comes next.
        levelStream.close();
        return Writing::failed;
    }
}

// A new working copy in the first recovery folder that takes one.
bool writeNewWorkingCopy(WorkingCopy& copy, const LevelGrid& grid)
{
    for (const std::string& folder : prepareRecoveryFolders()) {
        for (int attempt = 0; attempt < kWorkingCopyNameTries; ++attempt) {
            std::string path =
                pathInFolder(folder, workingCopyFileName(copy.namePrefix, randomTemporarySuffix()));
            SystemHandle heldFile = kNoHandle;
            const Writing written = writeVersion(path, grid, true, heldFile);
            if (written == Writing::failed) break;
            if (written == Writing::nameTaken) continue;
            if (!copy.path.empty()) removeFile(copy.path);
            copy.path.swap(path);
            markWorkingCopyLive(copy, heldFile);
            return true;
        }
    }
    return false;
}

bool isRecoveryFolder(const std::vector<std::string>& folders, std::size_t index)
{
    for (std::size_t earlier = 0; earlier < index; ++earlier) {
        if (folders[earlier] == folders[index]) return false;  // listed already
    }
    return true;
}

}  // namespace

void prepareWorkingCopy(WorkingCopy& copy, const std::string& levelPath)
{
    copy = WorkingCopy{};
    copy.levelPath = levelPath;
    copy.namePrefix =
        workingCopyNamePrefix(fileNameOf(levelPath), levelIdentityTag(levelIdentity(levelPath)));
}

bool updateWorkingCopy(WorkingCopy& copy, const LevelGrid& grid)
{
    SystemHandle heldFile = kNoHandle;
    if (!copy.path.empty() && writeVersion(copy.path, grid, false, heldFile) == Writing::written) {
        markWorkingCopyLive(copy, heldFile);
        copy.current = true;
        return true;
    }
    copy.current = writeNewWorkingCopy(copy, grid);
    return copy.current;
}

void removeWorkingCopy(WorkingCopy& copy)
{
    if (copy.path.empty()) return;
    // The name goes while the copy is still marked live, so that no other
    // run ever takes it for an orphan.
    removeFile(copy.path);
    unmarkWorkingCopy(copy);
    copy.path.clear();
    copy.current = false;
}

std::string turnIntoRecoveryCopy(WorkingCopy& copy)
{
    const std::tm time = localTimeNow();
    const std::string levelName = fileNameOf(copy.levelPath);
    const std::string folder = folderOf(copy.path);
    for (int attempt = 1; attempt <= kRecoveryNameTries; ++attempt) {
        std::string path = pathInFolder(folder, recoveryCopyCandidate(levelName, time, attempt));
        const Renaming renamed = renameWithoutReplacing(copy.path, path);
        if (renamed == Renaming::failed) break;
        if (renamed == Renaming::nameTaken) continue;
        unmarkWorkingCopy(copy);
        copy.path.swap(path);  // nothing to allocate once the file has its new name
        copy.current = false;
        return copy.path;
    }
    unmarkWorkingCopy(copy);
    return copy.path;
}

std::vector<std::string> earlierWorkingCopies(const std::string& levelPath)
{
    WorkingCopy copy;
    prepareWorkingCopy(copy, levelPath);
    std::vector<std::string> earlier;
    const std::vector<std::string> folders = recoveryFolders();
    for (std::size_t index = 0; index < folders.size(); ++index) {
        if (!isRecoveryFolder(folders, index)) continue;
        for (const std::string& name : fileNamesIn(folders[index])) {
            const std::string path = pathInFolder(folders[index], name);
            if (isWorkingCopyName(name, copy.namePrefix) && isOrphanedWorkingCopy(path)) {
                earlier.push_back(path);
            }
        }
    }
    return earlier;
}

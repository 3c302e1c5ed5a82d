// The working copy's flow, the same on every system; the steps that differ
// are in working_copy_system.h.
#include "save/working_copy.h"

#include <fstream>
#include <new>
#include <utility>

#include "level/file_system.h"
#include "level/level_file.h"
#include "save/file_names.h"
#include "save/own_file.h"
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
// Through a stream of its own, not the level stream: versions are written
// on a thread of their own, and a save need not wait for one that hangs.
Writing writeVersion(const std::string& path, const LevelGrid& grid, bool first,
                     SystemHandle& heldFile)
{
    try {
        FileReplacement replacement;
        const ReplacedFile kind = first ? ReplacedFile::newFile : ReplacedFile::workingCopy;
        if (!beginFileReplacement(path, replacement, kind)) {
            return replacement.nameTaken ? Writing::nameTaken : Writing::failed;
        }
        const std::string text = levelText(&grid);
        std::ofstream out(streamPathOf(replacement.streamPath),
                          std::ios::out | std::ios::trunc | std::ios::binary);
        out.write(text.data(), static_cast<std::streamsize>(text.size()));
        out.close();
        if (finishFileReplacement(replacement, !out.fail(), &heldFile)) return Writing::written;
        return replacement.nameTaken ? Writing::nameTaken : Writing::failed;
    } catch (const std::bad_alloc&) {
        return Writing::failed;  // the replacement has thrown its file away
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
            if (!copy.path.empty()) sys::removeFile(copy.path);
            copy.path.swap(path);
            sys::markWorkingCopyLive(copy, heldFile);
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

// The grid a file holds, if it holds a whole level in the editor's own
// form, as every version of a working copy does.
bool readWholeVersion(const std::string& path, LevelGrid& grid)
{
    std::ifstream in;
    if (openOwnFileForReading(path, in) != OwnFileReading::opened) return false;
    const std::size_t size = levelText(nullptr).size();
    std::string text(size + 1, '\0');
    in.read(&text[0], static_cast<std::streamsize>(text.size()));
    text.resize(static_cast<std::size_t>(in.gcount()));
    grid = LevelGrid{};
    readLevelText(text, grid);
    return text == levelText(&grid);
}

// The temporary file of a version an editor was writing when it was
// killed: named after the working copy it was to replace, or to become.
bool isVersionInTheMaking(const std::string& name, const std::string& prefix)
{
    const std::string copyName =
        workingCopyFileName(prefix, std::string(kTemporarySuffixLength, 'x'));
    const std::string temporaryPrefix = temporaryFilePrefix(copyName);
    if (name.size() != temporaryPrefix.size() + kTemporarySuffixLength || name[0] != '.') {
        return false;
    }
    const std::string copyPart = name.substr(1, copyName.size());
    return isWorkingCopyName(copyPart, prefix) &&
           name.compare(0, temporaryPrefix.size(), temporaryFilePrefix(copyPart)) == 0;
}

// A whole version that never got its name is given a working copy's own,
// so that it shows like any other.
std::string nameTheVersion(const std::string& folder, const std::string& path,
                           const std::string& prefix)
{
    for (int attempt = 0; attempt < kWorkingCopyNameTries; ++attempt) {
        const std::string named =
            pathInFolder(folder, workingCopyFileName(prefix, randomTemporarySuffix()));
        const sys::Renaming renamed = sys::renameWithoutReplacing(path, named);
        if (renamed == sys::Renaming::renamed) return named;
        if (renamed == sys::Renaming::failed) break;
    }
    return std::string();
}

// The work in one file of the folder, if it is an earlier run's and not
// in the level already.
std::string earlierWorkIn(const std::string& folder, const std::string& name,
                          const std::string& prefix, const LevelGrid& level)
{
    const bool named = isWorkingCopyName(name, prefix);
    if (!named && !isVersionInTheMaking(name, prefix)) return std::string();
    const std::string path = pathInFolder(folder, name);
    if (!sys::isOrphanedWorkingCopy(path)) return std::string();
    LevelGrid work;
    const bool whole = readWholeVersion(path, work);
    // What the level holds already (its save came just before the end) is
    // no unsaved work.
    if (whole && sameTypes(work, level)) return std::string();
    if (named) return path;
    return whole ? nameTheVersion(folder, path, prefix) : std::string();
}

}  // namespace

void prepareWorkingCopy(WorkingCopy& copy, const std::string& levelPath)
{
    copy = WorkingCopy{};
    copy.levelPath = levelPath;
    copy.namePrefix = workingCopyNamePrefix(fileNameOf(levelPath),
                                            levelIdentityTag(sys::levelIdentity(levelPath)));
}

bool updateWorkingCopy(WorkingCopy& copy, const LevelGrid& grid)
{
    SystemHandle heldFile = kNoHandle;
    if (!copy.path.empty() && writeVersion(copy.path, grid, false, heldFile) == Writing::written) {
        sys::markWorkingCopyLive(copy, heldFile);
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
    sys::removeFile(copy.path);
    sys::unmarkWorkingCopy(copy);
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
        const sys::Renaming renamed = sys::renameWithoutReplacing(copy.path, path);
        if (renamed == sys::Renaming::failed) break;
        if (renamed == sys::Renaming::nameTaken) continue;
        sys::unmarkWorkingCopy(copy);
        copy.path.swap(path);  // nothing to allocate once the file has its new name
        copy.current = false;
        return copy.path;
    }
    sys::unmarkWorkingCopy(copy);
    return copy.path;
}

std::vector<std::string> earlierWorkingCopies(const std::string& levelPath, const LevelGrid& level)
{
    WorkingCopy copy;
    prepareWorkingCopy(copy, levelPath);
    std::vector<std::string> earlier;
    const std::vector<std::string> folders = recoveryFolders();
    for (std::size_t index = 0; index < folders.size(); ++index) {
        if (!isRecoveryFolder(folders, index)) continue;
        for (const std::string& name : sys::fileNamesIn(folders[index])) {
            std::string work = earlierWorkIn(folders[index], name, copy.namePrefix, level);
            if (!work.empty()) earlier.push_back(std::move(work));
        }
    }
    return earlier;
}

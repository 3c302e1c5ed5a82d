// The working copy's flow, the same on every system; the steps that differ
// are the platform's (platform/live_mark.h, platform/files.h).
#include "save/working_copy.h"

#include <algorithm>
#include <fstream>
#include <new>
#include <utility>

#include "level/level_file.h"
#include "platform/files.h"
#include "save/file_names.h"
#include "save/recovery_copy.h"
#include "save/save_file.h"

namespace {

// Names with a random part, tried in each folder before it counts as one
// that takes no copy: only a fault, never a name someone planted, makes it
// fail.
constexpr int kWorkingCopyNameTries = 100;

// One version of the grid, written whole through a save file of the
// working copy (or, for a new one, of a name nothing holds yet), left held.
// Through a stream of its own, not the level stream: versions are written
// on a thread of their own, and a save need not wait for one that hangs.
FileResult writeVersion(const std::string& path, const LevelGrid& grid, bool first,
                        SystemHandle& heldFile)
{
    try {
        SaveFile file;
        const FileResult begun =
            file.begin(path, first ? ReplacedFile::newFile : ReplacedFile::workingCopy);
        if (begun != FileResult::done) return begun;
        const std::string text = levelText(&grid);
        std::fstream out;
        file.write(out, std::ios::binary, [&](std::ostream& stream) {
            stream.write(text.data(), static_cast<std::streamsize>(text.size()));
            return true;
        });
        return file.commit(&heldFile);
    } catch (const std::bad_alloc&) {
        return FileResult::failed;  // the save file has thrown its file away
    }
}

// A version that is no longer the work goes; where its folder no longer
// takes changes, it is left empty, which no later run takes for work.
void discardVersion(const std::string& path)
{
    if (!sys::removeFile(path)) sys::emptyFile(path);
}

// A new working copy in the first recovery folder that takes one.
bool writeNewWorkingCopy(WorkingCopy& copy, const LevelGrid& grid)
{
    for (const std::string& folder : prepareRecoveryFolders()) {
        for (int attempt = 0; attempt < kWorkingCopyNameTries; ++attempt) {
            std::string path =
                pathInFolder(folder, workingCopyFileName(copy.namePrefix, randomTemporarySuffix()));
            // Marked live before its first version has its name, so that
            // no other run ever sees it unmarked.
            LiveMark mark;
            mark.name = sys::takeLiveName(fileNameOf(path));
            const FileResult written = writeVersion(path, grid, true, mark.file);
            if (written != FileResult::done) sys::releaseLiveMark(mark);
            if (written == FileResult::failed) break;
            if (written == FileResult::nameTaken) continue;
            if (!copy.path.empty()) discardVersion(copy.path);
            copy.path.swap(path);
            sys::markLive(copy.liveMark, mark);
            return true;
        }
    }
    return false;
}

// Whether the folder at `index` is not listed before it too (the same
// folder named twice, as $TMPDIR and /tmp can be).
bool listedForTheFirstTime(const std::vector<std::string>& folders, std::size_t index)
{
    for (std::size_t earlier = 0; earlier < index; ++earlier) {
        if (folders[earlier] == folders[index]) return false;  // listed already
    }
    return true;
}

// What a file that may be a version holds: a whole level in the editor's
// own form, as every version is; nothing at all, as a run that saved leaves
// a copy it could not remove; or anything else.
enum class VersionContents { whole, empty, other };

VersionContents readVersion(const std::string& path, LevelGrid& grid)
{
    std::ifstream in;
    if (sys::openOwnFileForReading(path, in) != OwnFileReading::opened)
        return VersionContents::other;
    const std::size_t size = levelText(nullptr).size();
    std::string text(size + 1, '\0');
    in.read(&text[0], static_cast<std::streamsize>(text.size()));
    text.resize(static_cast<std::size_t>(in.gcount()));
    if (text.empty() && !in.bad()) return VersionContents::empty;
    grid = LevelGrid{};
    readLevelText(text, grid);
    return text == levelText(&grid) ? VersionContents::whole : VersionContents::other;
}

// The working copy a temporary file in `name` was to replace, or to become;
// empty if it is none of the level's: such a file is a version an editor
// was writing when it was killed.
std::string copyOfVersionInTheMaking(const std::string& name, const std::string& prefix)
{
    const std::string copyName =
        workingCopyFileName(prefix, std::string(kTemporarySuffixLength, 'x'));
    const std::string temporaryPrefix = temporaryFilePrefix(copyName);
    if (name.size() != temporaryPrefix.size() + kTemporarySuffixLength || name[0] != '.') {
        return std::string();
    }
    std::string copyPart = name.substr(1, copyName.size());
    if (!isWorkingCopyName(copyPart, prefix) ||
        name.compare(0, temporaryPrefix.size(), temporaryFilePrefix(copyPart)) != 0) {
        return std::string();
    }
    return copyPart;
}

// A whole version that never got its name is given a working copy's own,
// so that it shows like any other.
std::string nameTheVersion(const std::string& folder, const std::string& path,
                           const std::string& prefix)
{
    for (int attempt = 0; attempt < kWorkingCopyNameTries; ++attempt) {
        const std::string named =
            pathInFolder(folder, workingCopyFileName(prefix, randomTemporarySuffix()));
        const FileResult renamed = sys::renameWithoutReplacing(path, named);
        if (renamed == FileResult::done) return named;
        if (renamed == FileResult::failed) break;
    }
    return std::string();
}

// A version an editor was killed writing: whole, it is newer than the
// working copy it was to replace, and takes its place under a name of its
// own; cut short, it goes.
void settleVersionInTheMaking(const std::string& folder, const std::string& name,
                              const std::string& copyName, const std::string& prefix)
{
    const std::string path = pathInFolder(folder, name);
    // The run's mark, held, says the run is over: its copy is an orphan too.
    LiveMark mark = sys::holdOrphanedWorkingCopy(path, copyName);
    if (!isHeld(mark)) return;
    LevelGrid work;
    if (readVersion(path, work) != VersionContents::whole) {
        sys::removeFile(path);
    } else if (!nameTheVersion(folder, path, prefix).empty()) {
        sys::removeFile(pathInFolder(folder, copyName));
    }
    sys::releaseLiveMark(mark);
}

// A piece of earlier work found in the folders, let go of once looked at.
struct FoundWork {
    std::string path;
    std::chrono::system_clock::time_point changed;
};

// The working copy at `path` as a piece of earlier work: false if it is a
// live editor's, or holds no level in the editor's own form (it is left as
// it is: whatever it holds, it is no work of the editor's to offer). A copy
// a run that saved left behind, empty, or one whose work the level holds
// already (its save came just before the end), goes: it would otherwise be
// offered once the level changes, and bring back older work.
bool isEarlierWork(const std::string& path, const LevelGrid& level, EarlierWork& work)
{
    work.mark = sys::holdOrphanedWorkingCopy(path, fileNameOf(path));
    if (!isHeld(work.mark)) return false;
    const VersionContents contents = readVersion(path, work.grid);
    const bool saved = contents == VersionContents::empty ||
                       (contents == VersionContents::whole && sameTypes(work.grid, level));
    if (saved) sys::removeFile(path);
    if (contents != VersionContents::whole || saved) {
        sys::releaseLiveMark(work.mark);
        return false;
    }
    work.path = path;
    work.changed = sys::lastWritten(path);
    return true;
}

// The level's working copies in one folder, once the versions in the making
// are settled.
void findWorkIn(const std::string& folder, const std::string& prefix, const LevelGrid& level,
                std::vector<FoundWork>& found)
{
    for (const std::string& name : sys::fileNamesIn(folder)) {
        const std::string copyName = copyOfVersionInTheMaking(name, prefix);
        if (!copyName.empty()) settleVersionInTheMaking(folder, name, copyName, prefix);
    }
    for (const std::string& name : sys::fileNamesIn(folder)) {
        if (!isWorkingCopyName(name, prefix)) continue;
        EarlierWork work;
        if (!isEarlierWork(pathInFolder(folder, name), level, work)) continue;
        found.push_back({work.path, work.changed});
        sys::releaseLiveMark(work.mark);
    }
}

}  // namespace

LevelIdentity identifyLevel(const std::string& levelPath)
{
    const std::string identity = sys::levelIdentity(levelPath);
    LevelIdentity level;
    level.levelPath = levelPath;
    level.levelName = sys::levelFileName(levelPath, identity);
    level.namePrefix = workingCopyNamePrefix(level.levelName, levelIdentityTag(identity));
    return level;
}

void prepareWorkingCopy(WorkingCopy& copy, const LevelIdentity& level)
{
    copy = WorkingCopy{};
    copy.levelPath = level.levelPath;
    copy.levelName = level.levelName;
    copy.namePrefix = level.namePrefix;
}

bool updateWorkingCopy(WorkingCopy& copy, const LevelGrid& grid)
{
    LiveMark mark;
    mark.name = copy.liveMark.name;  // the same copy keeps its name
    if (!copy.path.empty() && writeVersion(copy.path, grid, false, mark.file) == FileResult::done) {
        sys::markLive(copy.liveMark, mark);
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
    discardVersion(copy.path);
    sys::releaseLiveMark(copy.liveMark);
    copy.path.clear();
    copy.current = false;
}

namespace {

// Gives the file at `path` a recovery copy's name in its own folder, dated
// `time`, never replacing anything. The new path; empty if no name could be
// had.
std::string renameAsRecoveryCopy(const std::string& path, const std::string& levelName,
                                 const std::tm& time)
{
    const std::string folder = folderOf(path);
    for (int attempt = 1; attempt <= kRecoveryNameTries; ++attempt) {
        std::string named = pathInFolder(folder, recoveryCopyCandidate(levelName, time, attempt));
        const FileResult renamed = sys::renameWithoutReplacing(path, named);
        if (renamed == FileResult::done) return named;
        if (renamed == FileResult::failed) break;
    }
    return std::string();
}

std::tm localTimeOf(std::chrono::system_clock::time_point when)
{
    const std::time_t moment = std::chrono::system_clock::to_time_t(when);
    const std::tm* const clock = std::localtime(&moment);
    return clock != nullptr ? *clock : std::tm{};
}

}  // namespace

std::string turnIntoRecoveryCopy(WorkingCopy& copy)
{
    std::string named = renameAsRecoveryCopy(copy.path, copy.levelName, localTimeNow());
    sys::releaseLiveMark(copy.liveMark);
    if (named.empty()) return copy.path;
    copy.path.swap(named);  // nothing to allocate once the file has its new name
    copy.current = false;
    return copy.path;
}

EarlierWorkFound findEarlierWork(const LevelIdentity& level, const LevelGrid& onDisk)
{
    std::vector<FoundWork> found;
    const std::vector<std::string> folders = recoveryFolders();
    for (std::size_t index = 0; index < folders.size(); ++index) {
        if (listedForTheFirstTime(folders, index)) {
            findWorkIn(folders[index], level.namePrefix, onDisk, found);
        }
    }
    std::sort(found.begin(), found.end(), [](const FoundWork& one, const FoundWork& other) {
        return one.changed > other.changed;
    });
    EarlierWorkFound result;
    for (const FoundWork& piece : found) {
        EarlierWork work;
        // Another run may have taken it since it was looked at.
        if (!isEarlierWork(piece.path, onDisk, work)) continue;
        if (result.newest.path.empty()) {
            result.newest = work;
            continue;
        }
        result.recoveryCopies.push_back(keepAsRecoveryCopy(work, level));
    }
    return result;
}

void takeOverEarlierWork(WorkingCopy& copy, EarlierWork& work)
{
    sys::releaseLiveMark(copy.liveMark);
    copy.path = work.path;
    copy.liveMark = work.mark;
    copy.current = true;
    work.mark = LiveMark{};
}

std::string keepAsRecoveryCopy(EarlierWork& work, const LevelIdentity& level)
{
    const std::string named =
        renameAsRecoveryCopy(work.path, level.levelName, localTimeOf(work.changed));
    letGoOfEarlierWork(work);
    if (!named.empty()) work.path = named;
    return work.path;
}

void letGoOfEarlierWork(EarlierWork& work)
{
    sys::releaseLiveMark(work.mark);
}

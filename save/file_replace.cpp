// The one flow of a file replacement, the same on every system: resolve the
// target, open its folder, lock, look at the target, clean up after killed
// saves, create the temporary file, give it what the target keeps, and at
// the end sync and rename it, or write in place, and let go of everything.
#include "save/file_replace.h"

#include "save/file_replace_system.h"

namespace {

constexpr int kTemporaryNameTries = 100;

void closeTarget(FileReplacement& replacement)
{
    closeFile(replacement.targetHandle);
}

// Lets go of everything a replacement holds, in the reverse order of taking.
void abandon(FileReplacement& replacement)
{
    if (!replacement.tempName.empty()) discardTemporaryFile(replacement);
    replacement.tempName.clear();
    if (replacement.fileHandle == replacement.targetHandle) replacement.fileHandle = kNoHandle;
    closeFile(replacement.fileHandle);
    closeTarget(replacement);
    unlockTarget(replacement);
    closeFolder(replacement);
}

// A level: the lock comes before the look, so that what this save sees on
// disk is what it replaces.
TargetState prepareLevel(FileReplacement& replacement, std::uint64_t& size)
{
    if (lockTarget(replacement) == LockResult::failed) return TargetState::refused;
    return inspectLevel(replacement, size);
}

TargetState prepareTarget(FileReplacement& replacement, const std::string& likeFile,
                          std::uint64_t& size)
{
    switch (replacement.kind) {
    case ReplacedFile::level: return prepareLevel(replacement, size);
    case ReplacedFile::ownCopy: {
        const TargetState state = inspectOwnCopy(replacement);
        if (state == TargetState::refused) return state;
        return readFileProperties(likeFile, replacement.properties) ? state : TargetState::refused;
    }
    case ReplacedFile::newFile: {
        const TargetState state = inspectNewFile(replacement);
        replacement.properties = userOnlyProperties();
        return state;
    }
    case ReplacedFile::workingCopy:
        replacement.properties = userOnlyProperties();
        return inspectOwnCopy(replacement);
    }
    return TargetState::refused;
}

Creation createUnderFreshName(FileReplacement& replacement)
{
    const std::string prefix = temporaryFilePrefix(replacement.fileName);
    for (int attempt = 0; attempt < kTemporaryNameTries; ++attempt) {
        const Creation created = createTemporaryFile(replacement, prefix + randomTemporarySuffix());
        if (created != Creation::nameExists) return created;
    }
    return Creation::failed;
}

// The level is written straight into the file that is there: the old
// contents are gone as soon as writing starts, so the caller keeps them
// elsewhere first.
bool writeInPlace(FileReplacement& replacement, std::uint64_t size)
{
    writeIntoTarget(replacement);
    replacement.copyOldContentsFirst = size > 0;
    return true;
}

bool finishInPlace(FileReplacement& replacement, bool contentsWritten)
{
    const bool synced = syncFile(replacement.fileHandle);
    const bool closed = closeFile(replacement.fileHandle);
    replacement.targetHandle = kNoHandle;  // the same handle, closed
    abandon(replacement);
    return contentsWritten && synced && closed;
}

}  // namespace

bool beginFileReplacement(const std::string& path, FileReplacement& replacement, ReplacedFile kind,
                          const std::string& likeFile)
{
    replacement = FileReplacement{};
    replacement.kind = kind;
    replacement.targetPath = path;
    if (kind == ReplacedFile::level && !resolveLevelPath(path, replacement.targetPath)) {
        return false;
    }
    replacement.folderPath = folderOf(replacement.targetPath);
    replacement.fileName = fileNameOf(replacement.targetPath);
    if (replacement.fileName.empty() || !openFolder(replacement)) return false;

    std::uint64_t size = 0;
    const TargetState state = prepareTarget(replacement, likeFile, size);
    if (state == TargetState::refused) {
        abandon(replacement);
        return false;
    }
    replacement.targetExisted = state == TargetState::present;
    removeStaleTemporaryFiles(replacement, temporaryFilePrefix(replacement.fileName));
    // A killed save of the level may have left one of its NAME~ too, which
    // would stay until a later save made a NAME~.
    if (kind == ReplacedFile::level) {
        removeStaleTemporaryFiles(replacement, temporaryFilePrefix(replacement.fileName + "~"));
    }

    const Creation created = createUnderFreshName(replacement);
    Giving giving = Giving::failed;
    if (created == Creation::made) {
        giving = giveOwnerAndAttributes(replacement);
        if (giving == Giving::given) {
            closeTarget(replacement);
            return true;
        }
        discardTemporaryFile(replacement);
        replacement.tempName.clear();
    }
    // A level that can't be replaced by a new file (the folder takes none, or
    // the new file can't have the level's owner) but takes writing itself is
    // written in place, without the guarantee.
    const bool inPlaceWorks = created == Creation::refused || giving == Giving::notGivable;
    if (kind == ReplacedFile::level && replacement.targetHandle != kNoHandle && inPlaceWorks) {
        return writeInPlace(replacement, size);
    }
    abandon(replacement);
    return false;
}

FileReplacement::~FileReplacement()
{
    abandon(*this);
}

void closeHeldFile(SystemHandle& heldFile)
{
    closeFile(heldFile);
}

bool finishFileReplacement(FileReplacement& replacement, bool contentsWritten,
                           SystemHandle* heldFile)
{
    if (replacement.tempName.empty()) return finishInPlace(replacement, contentsWritten);

    bool stored = contentsWritten && applyMode(replacement) && syncFile(replacement.fileHandle);
    if (stored) {
        switch (moveIntoPlace(replacement)) {
        case MoveResult::moved:
            replacement.tempName.clear();
            syncFolder(replacement);
            if (heldFile != nullptr) {
                *heldFile = replacement.fileHandle;
                replacement.fileHandle = kNoHandle;
            }
            break;
        case MoveResult::nameTaken: replacement.nameTaken = true; [[fallthrough]];
        case MoveResult::failed: stored = false; break;
        }
    }
    abandon(replacement);
    return stored;
}

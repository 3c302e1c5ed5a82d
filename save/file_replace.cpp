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
    sys::closeFile(replacement.targetHandle);
}

// Lets go of everything a replacement holds, in the reverse order of taking.
void abandon(FileReplacement& replacement)
{
    if (!replacement.tempName.empty()) sys::discardTemporaryFile(replacement);
    replacement.tempName.clear();
    if (replacement.fileHandle == replacement.targetHandle) replacement.fileHandle = kNoHandle;
    sys::closeFile(replacement.fileHandle);
    closeTarget(replacement);
    sys::unlockTarget(replacement);
    sys::closeFolder(replacement);
}

// A level: the lock comes before the look, so that what this save sees on
// disk is what it replaces.
sys::TargetState prepareLevel(FileReplacement& replacement, std::uint64_t& size)
{
    if (sys::lockTarget(replacement) == sys::LockResult::failed) return sys::TargetState::refused;
    return sys::inspectLevel(replacement, size);
}

sys::TargetState prepareTarget(FileReplacement& replacement, const std::string& likeFile,
                               std::uint64_t& size)
{
    switch (replacement.kind) {
    case ReplacedFile::level: return prepareLevel(replacement, size);
    case ReplacedFile::ownCopy: {
        const sys::TargetState state = sys::inspectOwnCopy(replacement);
        if (state == sys::TargetState::refused) return state;
        return sys::readFileProperties(likeFile, replacement.properties)
                   ? state
                   : sys::TargetState::refused;
    }
    case ReplacedFile::newFile: {
        const sys::TargetState state = sys::inspectNewFile(replacement);
        replacement.properties = sys::userOnlyProperties();
        return state;
    }
    case ReplacedFile::workingCopy:
        replacement.properties = sys::userOnlyProperties();
        return sys::inspectOwnCopy(replacement);
    }
    return sys::TargetState::refused;
}

sys::Creation createUnderFreshName(FileReplacement& replacement)
{
    const std::string prefix = temporaryFilePrefix(replacement.fileName);
    for (int attempt = 0; attempt < kTemporaryNameTries; ++attempt) {
        const sys::Creation created =
            sys::createTemporaryFile(replacement, prefix + randomTemporarySuffix());
        if (created != sys::Creation::nameExists) return created;
    }
    return sys::Creation::failed;
}

// The level is written straight into the file that is there: the old
// contents are gone as soon as writing starts, so the caller keeps them
// elsewhere first.
bool writeInPlace(FileReplacement& replacement, std::uint64_t size)
{
    sys::writeIntoTarget(replacement);
    replacement.copyOldContentsFirst = size > 0;
    return true;
}

bool finishInPlace(FileReplacement& replacement, bool contentsWritten)
{
    const bool synced = sys::syncFile(replacement.fileHandle);
    const bool closed = sys::closeFile(replacement.fileHandle);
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
    if (kind == ReplacedFile::level && !sys::resolveLevelPath(path, replacement.targetPath)) {
        return false;
    }
    replacement.folderPath = folderOf(replacement.targetPath);
    replacement.fileName = fileNameOf(replacement.targetPath);
    if (replacement.fileName.empty() || !sys::openFolder(replacement)) return false;

    std::uint64_t size = 0;
    const sys::TargetState state = prepareTarget(replacement, likeFile, size);
    if (state == sys::TargetState::refused) {
        abandon(replacement);
        return false;
    }
    replacement.targetExisted = state == sys::TargetState::present;
    sys::removeStaleTemporaryFiles(replacement, temporaryFilePrefix(replacement.fileName));
    // A killed save of the level may have left one of its NAME~ too, which
    // would stay until a later save made a NAME~.
    if (kind == ReplacedFile::level) {
        sys::removeStaleTemporaryFiles(replacement,
                                       temporaryFilePrefix(replacement.fileName + "~"));
    }

    const sys::Creation created = createUnderFreshName(replacement);
    sys::Giving giving = sys::Giving::failed;
    if (created == sys::Creation::made) {
        giving = sys::giveOwnerAndAttributes(replacement);
        if (giving == sys::Giving::given) {
            closeTarget(replacement);
            return true;
        }
        sys::discardTemporaryFile(replacement);
        replacement.tempName.clear();
    }
    // A level that can't be replaced by a new file (the folder takes none, or
    // the new file can't have the level's owner) but takes writing itself is
    // written in place, without the guarantee.
    const bool inPlaceWorks =
        created == sys::Creation::refused || giving == sys::Giving::notGivable;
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
    sys::closeFile(heldFile);
}

bool finishFileReplacement(FileReplacement& replacement, bool contentsWritten,
                           SystemHandle* heldFile)
{
    if (replacement.tempName.empty()) return finishInPlace(replacement, contentsWritten);

    bool stored =
        contentsWritten && sys::applyMode(replacement) && sys::syncFile(replacement.fileHandle);
    // A working copy's next version syncs the folder before its rename: that
    // makes the name of the version before durable, at no cost of its own
    // where the file's sync has just committed the folder's changes too. Its
    // own name is left to the next version, or to syncFileName.
    const bool nameSyncedLater = replacement.kind == ReplacedFile::workingCopy;
    if (stored && nameSyncedLater) sys::syncFolder(replacement);
    if (stored) {
        switch (sys::moveIntoPlace(replacement)) {
        case sys::MoveResult::moved:
            replacement.tempName.clear();
            if (!nameSyncedLater) sys::syncFolder(replacement);
            if (heldFile != nullptr) {
                *heldFile = replacement.fileHandle;
                replacement.fileHandle = kNoHandle;
            }
            break;
        case sys::MoveResult::nameTaken: replacement.nameTaken = true; [[fallthrough]];
        case sys::MoveResult::failed: stored = false; break;
        }
    }
    abandon(replacement);
    return stored;
}

void syncFileName(const std::string& path)
{
    FileReplacement folder;
    folder.folderPath = folderOf(path);
    if (!sys::openFolder(folder)) return;
    sys::syncFolder(folder);
    sys::closeFolder(folder);
}

// The one flow of a save file, the same on every system: resolve the
// target, open its folder, lock, look at the target, clean up after killed
// saves, create the temporary file, give it what the target keeps, and at
// the end sync and rename it, or write in place, and let go of everything.
// Each system's steps are in platform/file_steps.h.
#include "save/save_file.h"

#include "platform/path_names.h"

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
    case ReplacedFile::backup: {
        const sys::TargetState state = sys::inspectOwnFile(replacement);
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
        return sys::inspectOwnFile(replacement);
    }
    return sys::TargetState::refused;
}

FileResult createUnderFreshName(FileReplacement& replacement)
{
    const std::string prefix = temporaryFilePrefix(replacement.fileName);
    for (int attempt = 0; attempt < kTemporaryNameTries; ++attempt) {
        const FileResult created =
            sys::createTemporaryFile(replacement, prefix + randomTemporarySuffix());
        if (created != FileResult::nameTaken) return created;
    }
    return FileResult::failed;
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

// Begins a replacement; false if it can't be made, having created nothing
// and holding nothing.
bool beginReplacement(const std::string& path, FileReplacement& replacement, ReplacedFile kind,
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

    const FileResult created = createUnderFreshName(replacement);
    sys::Giving giving = sys::Giving::failed;
    if (created == FileResult::done) {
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
        replacement.folderRefusesNewFiles || giving == sys::Giving::notGivable;
    if (kind == ReplacedFile::level && replacement.targetHandle != kNoHandle && inPlaceWorks) {
        return writeInPlace(replacement, size);
    }
    abandon(replacement);
    return false;
}

// Puts the contents in place if they were written, or throws them away,
// and lets go of everything.
FileResult finishReplacement(FileReplacement& replacement, bool contentsWritten,
                             SystemHandle* heldFile)
{
    if (replacement.tempName.empty()) {
        return finishInPlace(replacement, contentsWritten) ? FileResult::done : FileResult::failed;
    }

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
        case FileResult::done:
            replacement.tempName.clear();
            if (!nameSyncedLater) sys::syncFolder(replacement);
            if (heldFile != nullptr) {
                *heldFile = replacement.fileHandle;
                replacement.fileHandle = kNoHandle;
            }
            break;
        case FileResult::nameTaken: replacement.nameTaken = true; [[fallthrough]];
        case FileResult::failed: stored = false; break;
        }
    }
    abandon(replacement);
    if (stored) return FileResult::done;
    return replacement.nameTaken ? FileResult::nameTaken : FileResult::failed;
}

}  // namespace

SaveFile::~SaveFile()
{
    cancel();
}

FileResult SaveFile::begin(const std::string& path, ReplacedFile kind, const std::string& likeFile)
{
    cancel();
    failed_ = false;
    stream_ = nullptr;
    begun_ = beginReplacement(path, replacement_, kind, likeFile);
    if (begun_) return FileResult::done;
    return replacement_.nameTaken ? FileResult::nameTaken : FileResult::failed;
}

bool SaveFile::openStream(std::fstream& stream, std::ios::openmode mode)
{
    stream_ = &stream;
    if (!begun_) {
        failed_ = true;
        return false;
    }
    stream.open(sys::streamPathOf(replacement_.streamPath), mode | std::ios::out | std::ios::trunc);
    return stream.is_open();
}

void SaveFile::closeStream(std::fstream& stream)
{
    stream.close();
    if (stream.fail()) failed_ = true;
}

FileResult SaveFile::commit(SystemHandle* heldFile)
{
    FileResult result = FileResult::failed;
    if (begun_) result = finishReplacement(replacement_, !failed_, heldFile);
    begun_ = false;
    if (result != FileResult::done && stream_ != nullptr) stream_->setstate(std::ios::failbit);
    return result;
}

void SaveFile::cancel()
{
    if (begun_) abandon(replacement_);
    begun_ = false;
}

void syncFileName(const std::string& path)
{
    FileReplacement folder;  // only its folder
    folder.folderPath = folderOf(path);
    if (!sys::openFolder(folder)) return;
    sys::syncFolder(folder);
    sys::closeFolder(folder);
}

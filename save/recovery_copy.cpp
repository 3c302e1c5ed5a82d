#include "save/recovery_copy.h"

#include <cstddef>
#include <ctime>
#include <functional>
#include <mutex>
#include <new>
#include <sstream>

#include "level/level_file.h"
#include "save/file_contents.h"
#include "save/file_names.h"
#include "save/save_file.h"

namespace {

using NewFileWriter = std::function<FileResult(const std::string& path)>;

// Tries the folders in turn: in each, name after name while the names are
// taken, until one takes the copy; a folder that fails for any other reason
// (missing, not a folder, not writable, full) gives way to the next.
std::string placeRecoveryCopy(const std::string& levelPath, const NewFileWriter& write)
{
    const std::tm time = localTimeNow();
    const std::string levelName = fileNameOf(levelPath);
    for (const std::string& folder : prepareRecoveryFolders()) {
        for (int attempt = 1; attempt <= kRecoveryNameTries; ++attempt) {
            const std::string path =
                pathInFolder(folder, recoveryCopyCandidate(levelName, time, attempt));
            const FileResult result = write(path);
            if (result == FileResult::done) return path;
            if (result == FileResult::failed) break;
        }
    }
    return std::string();
}

}  // namespace

FileResult writeCopyAsNewFile(const std::string& path, std::istream& contents)
{
    try {
        SaveFile file;
        const FileResult begun = file.begin(path, ReplacedFile::newFile);
        return begun == FileResult::done ? writeCopy(file, contents) : begun;
    } catch (const std::bad_alloc&) {
        // The save file has thrown its file away; the stream is closed for
        // the next file.
        levelStream.close();
        levelStream.setstate(std::ios::failbit);
        return FileResult::failed;
    }
}

// The level's text, as a save writes it, copied byte for byte.
FileResult writeLevelAsNewFile(const std::string& path, const LevelGrid& grid)
{
    try {
        std::istringstream text(levelText(&grid), std::ios::in | std::ios::binary);
        return writeCopyAsNewFile(path, text);
    } catch (const std::bad_alloc&) {
        return FileResult::failed;
    }
}

std::tm localTimeNow()
{
    const std::time_t now = std::time(nullptr);
    const std::tm* const clock = std::localtime(&now);
    return clock != nullptr ? *clock : std::tm{};
}

std::string recoveryCopyCandidate(const std::string& levelName, const std::tm& time, int attempt)
{
    if (attempt <= kDatedRecoveryNames) return recoveryFileName(levelName, time, attempt);
    return uniqueRecoveryFileName(levelName, time, randomTemporarySuffix());
}

namespace {

// The refusals seen this run, and how many of them were handed out to be
// told. Recovery folders are looked at from the working copy's writer
// thread too.
std::mutex refusalsLock;
std::vector<RefusedFolder> refusals;
std::size_t refusalsTold = 0;

void noteRefusal(const std::string& folder, FolderRefusal why)
{
    const std::lock_guard<std::mutex> hold(refusalsLock);
    for (const RefusedFolder& seen : refusals) {
        if (seen.folder == folder) return;
    }
    refusals.push_back({folder, why});
}

// The folders that are missing or the user's own.
std::vector<std::string> usableFolders(const std::vector<std::string>& candidates)
{
    std::vector<std::string> usable;
    for (const std::string& folder : candidates) {
        const FolderRefusal why = sys::recoveryFolderRefusal(folder);
        if (why == FolderRefusal::none) {
            usable.push_back(folder);
        } else {
            noteRefusal(folder, why);
        }
    }
    return usable;
}

}  // namespace

std::vector<std::string> recoveryFolders()
{
    return usableFolders(sys::candidateRecoveryFolders());
}

// Made before it is judged: a folder someone else made meanwhile under the
// name is judged as it is, never taken for the one made here.
std::vector<std::string> prepareRecoveryFolders()
{
    const std::vector<std::string> candidates = sys::candidateRecoveryFolders();
    if (!candidates.empty()) sys::makeRecoveryFolder(candidates.front());
    return usableFolders(candidates);
}

std::vector<RefusedFolder> newlyRefusedRecoveryFolders()
{
    const std::lock_guard<std::mutex> hold(refusalsLock);
    std::vector<RefusedFolder> untold(refusals.begin() + static_cast<std::ptrdiff_t>(refusalsTold),
                                      refusals.end());
    refusalsTold = refusals.size();
    return untold;
}

std::string writeRecoveryCopy(const std::string& levelPath, const LevelGrid& grid)
{
    return placeRecoveryCopy(
        levelPath, [&](const std::string& path) { return writeLevelAsNewFile(path, grid); });
}

std::string writeRecoveryCopyOf(const std::string& levelPath, std::istream& contents)
{
    return placeRecoveryCopy(
        levelPath, [&](const std::string& path) { return writeCopyAsNewFile(path, contents); });
}

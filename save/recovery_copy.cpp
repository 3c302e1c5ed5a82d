#include "save/recovery_copy.h"

#include <ctime>
#include <functional>

#include "save/file_names.h"
#include "save/level_save.h"

namespace {

using NewFileWriter = std::function<NewFileResult(const std::string& path)>;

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
            const NewFileResult result = write(path);
            if (result == NewFileResult::written) return path;
            if (result == NewFileResult::failed) break;
        }
    }
    return std::string();
}

}  // namespace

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

std::vector<std::string> prepareRecoveryFolders()
{
    const std::vector<std::string> folders = recoveryFolders();
    if (!folders.empty()) makeRecoveryFolder(folders.front());
    return folders;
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

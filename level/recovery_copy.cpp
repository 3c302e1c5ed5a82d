#include "level/recovery_copy.h"

#include <ctime>

#include "level/file_names.h"
#include "level/level_file.h"

namespace {

// Enough for many copies of one level within the same second.
constexpr int kNameAttempts = 100;

}  // namespace

std::string writeRecoveryCopy(const std::string& levelPath, const LevelGrid& grid)
{
    const std::time_t now = std::time(nullptr);
    const std::tm* const clock = std::localtime(&now);
    const std::tm localTime = clock != nullptr ? *clock : std::tm{};
    const std::string levelName = fileNameOf(levelPath);
    for (const std::string& folder : prepareRecoveryFolders()) {
        for (int attempt = 1; attempt <= kNameAttempts; ++attempt) {
            const std::string path = folder + "/" + recoveryFileName(levelName, localTime, attempt);
            const NewFileResult result = writeLevelAsNewFile(path, grid);
            if (result == NewFileResult::written) return path;
            if (result == NewFileResult::failed) break;  // this folder won't do: try the next
        }
    }
    return std::string();
}

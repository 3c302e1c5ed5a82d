/*
 * Classifies what a path leads to with a single stat call, and hands paths on unchanged.
 */
#include <sys/stat.h>

#include <cerrno>

#include "level/file_system.h"
#include "level/level_file.h"

const char* const kFolderSeparators = "/";
const char* const kLevelLineEnd = "\n";

PathKind kindOfPath(const std::string& path, std::uint64_t* size)
{
    struct stat status;
    if (stat(path.c_str(), &status) != 0) {
        // ENOENT also covers a missing parent folder or a link whose target is gone; a file used
        // as a folder gives ENOTDIR, so unreachable.
        return errno == ENOENT ? PathKind::nothing : PathKind::unreachable;
    }
    if (!S_ISREG(status.st_mode)) return PathKind::somethingElse;
    if (size != nullptr) *size = static_cast<std::uint64_t>(status.st_size);
    return PathKind::regularFile;
}

std::filesystem::path streamPathOf(const std::string& path)
{
    return path;  // the bytes as they are
}

std::string pathWithLongNames(const std::string& path)
{
    return path;
}

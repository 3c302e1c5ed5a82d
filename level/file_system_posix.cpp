#include <sys/stat.h>

#include <cerrno>

#include "level/file_system.h"

PathKind kindOfPath(const std::string& path)
{
    struct stat status;
    if (stat(path.c_str(), &status) != 0) {
        return errno == ENOENT ? PathKind::nothing : PathKind::somethingElse;
    }
    return S_ISREG(status.st_mode) ? PathKind::regularFile : PathKind::somethingElse;
}

std::filesystem::path streamPathOf(const std::string& path)
{
    return path;  // the bytes as they are
}

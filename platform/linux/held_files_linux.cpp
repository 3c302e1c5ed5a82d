// Held files on Linux: /proc shows the file behind each descriptor, and
// O_PATH opens a folder that may only be searched.
#include <fcntl.h>

#include "platform/posix/held_files.h"

std::string sys::pathOfHeldFile(int fd)
{
    const std::string viaDescriptor = "/proc/self/fd/" + std::to_string(fd);
    struct stat named;
    struct stat opened;
    if (stat(viaDescriptor.c_str(), &named) == 0 && fstat(fd, &opened) == 0 &&
        sameFile(named, opened)) {
        return viaDescriptor;
    }
    return std::string();
}

int sys::openSearchOnlyFolder(const char* path)
{
    return open(path, O_PATH | O_DIRECTORY | O_CLOEXEC);
}

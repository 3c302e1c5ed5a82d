/*
 * Hands out a descriptor's /proc path only after checking that it reaches the same file.
 */
#include "save/held_files_posix.h"

bool sameFile(const struct stat& one, const struct stat& other)
{
    // Inode numbers are unique only within one device.
    return one.st_dev == other.st_dev && one.st_ino == other.st_ino;
}

std::string pathOfHeldFile(int fd)
{
    const std::string viaDescriptor = "/proc/self/fd/" + std::to_string(fd);
    struct stat named;
    struct stat opened;
    // stat follows the /proc link, where lstat would describe the link itself.
    if (stat(viaDescriptor.c_str(), &named) == 0 && fstat(fd, &opened) == 0 &&
        sameFile(named, opened)) {
        return viaDescriptor;
    }
    return std::string();
}

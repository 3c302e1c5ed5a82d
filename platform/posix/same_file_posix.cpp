/*
 * Compares two stat results to tell whether they describe one file.
 */
#include "platform/posix/held_files.h"

bool sys::sameFile(const struct stat& one, const struct stat& other)
{
    // Inode numbers are unique only within a device, so both must match.
    return one.st_dev == other.st_dev && one.st_ino == other.st_ino;
}

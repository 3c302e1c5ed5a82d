/*
 * Mounts a tmpfs of a chosen size on a folder, and fills a disk by writing until write fails.
 */
#include "tiny_disk.h"

#include <fcntl.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <unistd.h>

#include <string>

TinyDisk::TinyDisk(const std::string& mountPoint, int kilobytes) : path(mountPoint)
{
    mkdir(path.c_str(), 0755);
    const std::string options = "size=" + std::to_string(kilobytes) + "k,mode=0755";
    mounted = mount("tmpfs", path.c_str(), "tmpfs", 0, options.c_str()) == 0;
}

TinyDisk::~TinyDisk()
{
    // Detaching works even while something on the disk is still open, where a plain unmount would
    // fail as busy.
    if (mounted) umount2(path.c_str(), MNT_DETACH);
}

void fillDisk(const std::string& folder)
{
    const std::string filler = folder + "/filler";
    const int fd = open(filler.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0) return;
    const char block[512] = {};
    while (write(fd, block, sizeof block) > 0) {
    }
    // A last byte at a time, so that not even a partial block is left free.
    while (write(fd, block, 1) > 0) {
    }
    // The file is left in place: its blocks are what keep the disk full.
    close(fd);
}

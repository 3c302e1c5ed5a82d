/*
 * Shell tools create, format and mount the image on construction; destruction unmounts it.
 */
#include "fat_disk.h"

#include <sys/stat.h>

#include <cstdlib>

namespace {

bool run(const std::string& command)
{
    return std::system((command + " >/dev/null 2>&1").c_str()) == 0;
}

}  // namespace

FatDisk::FatDisk(const std::string& mountPoint, const std::string& imagePath)
    : path(mountPoint), image(imagePath)
{
    mkdir(path.c_str(), 0755);
    // The first command to fail stops the chain and leaves `mounted` false, so the destructor
    // unmounts nothing.
    mounted = run("truncate -s 2M '" + image + "'") && run("mkfs.vfat '" + image + "'") &&
              run("fusefat -o rw+ '" + image + "' '" + path + "'");
}

FatDisk::~FatDisk()
{
    if (mounted) run("fusermount -u '" + path + "'");
}

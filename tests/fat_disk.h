// A small FAT disk mounted through FUSE for one test: a file system that
// keeps no permission bits and no owners, as removable disks and some
// network mounts are. Where mounting is refused, `mounted` is false.
#pragma once

#include <string>

struct FatDisk {
    std::string path;
    std::string image;
    bool mounted = false;
    FatDisk(const std::string& mountPoint, const std::string& imagePath);
    ~FatDisk();
    FatDisk(const FatDisk&) = delete;
    FatDisk& operator=(const FatDisk&) = delete;
};

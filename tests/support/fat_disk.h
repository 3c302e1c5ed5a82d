// A small FAT disk for one test: a file system that keeps no permission
// bits and no owners, as removable disks and some network mounts are. The
// kernel's own FAT where it has one (as root, through a loop device), else
// FAT through FUSE (fusefat). Where neither mounts, `mounted` is false.
#pragma once

#include <functional>
#include <string>

struct FatDisk {
    std::string path;
    std::string image;
    bool mounted = false;
    bool byKernel = false;
    int fuseProcess = -1;  // the FUSE file system's own process, while it serves
    FatDisk(const std::string& mountPoint, const std::string& imagePath);
    ~FatDisk();
    FatDisk(const FatDisk&) = delete;
    FatDisk& operator=(const FatDisk&) = delete;
};

// Unmounts the disk and checks its image without changing it (fsck.vfat
// -n): true if it is whole; what the check found goes to `report`.
bool unmountAndCheck(FatDisk& disk, std::string& report);

// Runs `step` in a child process that is killed if it takes longer than
// `seconds` (a file system that hangs); true if it returned true in time.
// `inTime` says whether it ended in time.
bool runWithin(double seconds, bool& inTime, const std::function<bool()>& step);

// A small tmpfs mounted for one test, so that a disk can really be filled.
// Mounting needs root; where it is refused, `mounted` is false.
#pragma once

#include <string>

struct TinyDisk {
    std::string path;
    bool mounted = false;
    explicit TinyDisk(const std::string& mountPoint, int kilobytes);
    ~TinyDisk();
    TinyDisk(const TinyDisk&) = delete;
    TinyDisk& operator=(const TinyDisk&) = delete;
};

// Writes a file of filler into `folder` until the disk refuses more.
void fillDisk(const std::string& folder);

// A fresh folder on the real file system for one test, removed afterwards.
#pragma once

#include <sys/types.h>

#include <set>
#include <string>

struct TempFolder {
    std::string path;
    TempFolder();
    ~TempFolder();
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;
    std::string file(const std::string& name) const { return path + "/" + name; }
};

std::string readFile(const std::string& path);
void writeFile(const std::string& path, const std::string& contents);
bool fileExists(const std::string& path);  // a dangling link too
void makeFolder(const std::string& path);

// Makes folders of 200-byte names below `base` and returns the path of a
// file in the deepest, `length` bytes long in all: the longest paths.
std::string makeDeepPath(const std::string& base, std::size_t length);

// The names in a folder, without "." and "..". One file for each system.
std::set<std::string> folderEntries(const std::string& path);

// The permission bits of a file, links followed. POSIX systems only.
mode_t modeOf(const std::string& path);

// A file's attributes (read-only, hidden, ...), as GetFileAttributesW gives
// them. Windows only.
unsigned long attributesOf(const std::string& path);

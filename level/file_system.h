// How a level's path is looked at and opened on this system: a path is
// UTF-8 text inside the editor; each system's file names are made from it.
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>

// The characters that separate folders in a path: "/" on POSIX systems, both
// slashes on Windows, the one the system itself writes first. Defined by
// each system's file.
extern const char* const kFolderSeparators;

enum class PathKind {
    regularFile,    // a file that can hold a level
    nothing,        // no file at the path
    somethingElse,  // a folder, a device, a pipe
    unreachable,    // the path can't be looked at (no permission to search a folder)
};

// What is at the path, links followed; for a regular file, `size` (if given)
// receives its size in bytes.
PathKind kindOfPath(const std::string& path, std::uint64_t* size = nullptr);

// The path as the user knows the file by: on Windows its short (8.3) names
// made long, and the file's own name as it is on disk (its letter case
// too), so that every message and every file named after the level says
// the name the user gave it. The path stays relative if it was, and a name
// not on disk stays as it is. On POSIX systems the path as it is.
std::string pathWithLongNames(const std::string& path);

// The name the standard file streams open `path` by.
std::filesystem::path streamPathOf(const std::string& path);

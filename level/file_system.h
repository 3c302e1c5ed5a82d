// How a level's path is looked at and opened on this system: a path is
// UTF-8 text inside the editor; each system's file names are made from it.
#pragma once

#include <filesystem>
#include <string>

enum class PathKind {
    regularFile,    // a file that can hold a level
    nothing,        // no file at the path, nor the folder it would be in
    somethingElse,  // a folder, a device, a pipe, or a path that can't be looked at
};

PathKind kindOfPath(const std::string& path);

// The name the standard file streams open `path` by.
std::filesystem::path streamPathOf(const std::string& path);

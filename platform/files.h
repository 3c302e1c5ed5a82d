// Files and paths as this system gives them. A path is UTF-8 text inside
// the editor; each system makes its own file names from it. Each system's
// own: platform/posix/files_posix.cpp and own_files_posix.cpp, platform/windows/,
// platform/stub/ (what a new system must give).
#pragma once

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

// A file, folder or lock held open by the system: a descriptor on POSIX
// systems, a HANDLE on Windows.
using SystemHandle = std::intptr_t;
constexpr SystemHandle kNoHandle = -1;

// How making a file, or giving one a name, went where the name may be
// another's already.
enum class FileResult {
    done,
    nameTaken,  // something is there under the name: try another
    failed,
};

enum class PathKind {
    regularFile,    // a file that can hold a level
    nothing,        // no file at the path
    somethingElse,  // a folder, a device, a pipe
    unreachable,    // the path can't be looked at (no permission to search a folder)
};

enum class OwnFileReading {
    opened,     // a regular file, open for reading in binary mode
    nothing,    // no file there, or a link, folder, FIFO or device: no contents to keep
    unreadable  // a regular file whose contents can't be read
};

namespace sys {

// The characters that separate folders in a path: "/" on POSIX systems, both
// slashes on Windows, the one the system itself writes first.
extern const char* const kFolderSeparators;

// How each line of a text file ends on this system: LF, or CR LF on Windows.
extern const char* const kTextLineEnd;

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

// Opens a file under a name the editor gives its own files (NAME~, a
// working copy), to read what it holds. Anyone who may write the folder may
// have put something else under that name, so only a regular file that is
// there itself is read: a symbolic link is not followed, and nothing there,
// a FIFO without a writer for one, can hold the open up.
OwnFileReading openOwnFileForReading(const std::string& path, std::ifstream& in);

// The level's full path as the system resolves it (links followed, the
// folder's own spelling), so that every way of naming one file gives one
// identity, and two files of one name in two folders two. A level not yet
// on disk is named by its folder's full path and its name.
std::string levelIdentity(const std::string& levelPath);

// The name of the file the level's path leads to (links followed, the
// file's own spelling), given the level's identity; for a level not yet on
// disk, the name in the path.
std::string levelFileName(const std::string& levelPath, const std::string& identity);

// The names of the files in the folder; none if it can't be listed.
std::vector<std::string> fileNamesIn(const std::string& folder);

// When the file's contents were last written; the clock's epoch if that
// can't be told.
std::chrono::system_clock::time_point lastWritten(const std::string& path);

// Removes the file's name. False if it is still there.
bool removeFile(const std::string& path);

// Cuts the file to nothing, for a copy whose name can't be removed (its
// folder no longer takes changes): an empty working copy holds no work.
void emptyFile(const std::string& path);

}  // namespace sys

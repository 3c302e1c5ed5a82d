// The stub port's files and paths: what a new system must give, each
// answering as a system with no files would. A port starts from a copy of
// platform/stub/ and fills in each function.
#include "platform/files.h"

// Must give: the separators of its paths, the one it writes first.
const char* const sys::kFolderSeparators = "/";
// Must give: how its text files end a line.
const char* const sys::kTextLineEnd = "\n";

// Must give: what is at a path, links followed, and a regular file's size.
PathKind sys::kindOfPath(const std::string&, std::uint64_t*)
{
    return PathKind::unreachable;
}

// May give: the path by the names the user knows the file by.
std::string sys::pathWithLongNames(const std::string& path)
{
    return path;
}

// Must give: the name the standard streams open a path by.
std::filesystem::path sys::streamPathOf(const std::string& path)
{
    return path;
}

// Must give: the full path a level resolves to, one for every spelling.
std::string sys::levelIdentity(const std::string& levelPath)
{
    return levelPath;
}

std::string sys::levelFileName(const std::string& levelPath, const std::string&)
{
    return levelPath;
}

// Must give: the names in a folder.
std::vector<std::string> sys::fileNamesIn(const std::string&)
{
    return {};
}

// Must give: when a file was last written.
std::chrono::system_clock::time_point sys::lastWritten(const std::string&)
{
    return {};
}

// Must give: removing a name, and cutting a file to nothing.
bool sys::removeFile(const std::string&)
{
    return false;
}

void sys::emptyFile(const std::string&) {}

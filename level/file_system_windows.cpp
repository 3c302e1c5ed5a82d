#include <windows.h>

#include "level/file_system.h"
#include "level/level_file.h"
#include "level/windows_path.h"

const char* const kFolderSeparators = "\\/";
const char* const kLevelLineEnd = "\r\n";

namespace {

// Windows says "path not found" both for a folder that is missing and for a
// file where a folder should be; only the first is a level not made yet. The
// nearest part of the path that exists tells them apart.
bool passesThroughAFile(std::wstring path)
{
    for (auto slash = path.find_last_of(L'\\'); slash != std::wstring::npos && slash > 0;
         slash = path.find_last_of(L'\\')) {
        path.resize(slash);
        const DWORD found = GetFileAttributesW(path.c_str());
        if (found != INVALID_FILE_ATTRIBUTES) return (found & FILE_ATTRIBUTE_DIRECTORY) == 0;
    }
    return false;
}

}  // namespace

PathKind kindOfPath(const std::string& path, std::uint64_t* size)
{
    const std::wstring wide = extendedPath(path);
    WIN32_FILE_ATTRIBUTE_DATA attributes;
    if (!GetFileAttributesExW(wide.c_str(), GetFileExInfoStandard, &attributes)) {
        const DWORD error = GetLastError();
        if (error == ERROR_FILE_NOT_FOUND) return PathKind::nothing;
        if (error == ERROR_PATH_NOT_FOUND && !passesThroughAFile(wide)) return PathKind::nothing;
        return PathKind::unreachable;
    }
    const DWORD notAFile = FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_DEVICE;
    if ((attributes.dwFileAttributes & notAFile) != 0) return PathKind::somethingElse;
    if (size != nullptr) {
        *size =
            (static_cast<std::uint64_t>(attributes.nFileSizeHigh) << 32) | attributes.nFileSizeLow;
    }
    return PathKind::regularFile;
}

std::filesystem::path streamPathOf(const std::string& path)
{
    return std::filesystem::path(extendedPath(path));
}

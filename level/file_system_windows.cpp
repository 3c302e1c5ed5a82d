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

// The long form of a folder's path, as it was written otherwise (relative,
// either slash); the path itself where it has none (a drive's root, a path
// too long for the call).
std::wstring longFolder(const std::wstring& folder)
{
    if (folder.empty() || folder.back() == L':') return folder;
    std::wstring full(32768, L'\0');
    const DWORD length =
        GetLongPathNameW(folder.c_str(), full.data(), static_cast<DWORD>(full.size()));
    if (length == 0 || length >= full.size()) return folder;
    full.resize(length);
    return full;
}

// The name of the file at `path` as its folder holds it: long, in its own
// case. Empty if there is none, or the name would be taken as a pattern.
std::wstring nameOnDisk(const std::string& path, const std::wstring& name)
{
    if (name.empty() || name.find_first_of(L"*?<>\"") != std::wstring::npos) return L"";
    WIN32_FIND_DATAW found;
    const HANDLE search = FindFirstFileW(extendedPath(path).c_str(), &found);
    if (search == INVALID_HANDLE_VALUE) return L"";
    FindClose(search);
    return found.cFileName;
}

}  // namespace

std::string pathWithLongNames(const std::string& path)
{
    const std::wstring wide = wideFromUtf8(path);
    const std::size_t slash = wide.find_last_of(L"\\/");
    const std::wstring name = slash == std::wstring::npos ? wide : wide.substr(slash + 1);
    const std::wstring onDisk = nameOnDisk(path, name);
    if (slash == std::wstring::npos) return onDisk.empty() ? path : utf8FromWide(onDisk);
    return utf8FromWide(longFolder(wide.substr(0, slash)) + wide[slash] +
                        (onDisk.empty() ? name : onDisk));
}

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

// Files and paths on Windows: every name is opened by its UTF-16 form
// with the long-path prefix.
#include <windows.h>

#include <cstdint>

#include "platform/files.h"
#include "platform/path_names.h"
#include "platform/windows/windows_path.h"

const char* const sys::kFolderSeparators = "\\/";
const char* const sys::kTextLineEnd = "\r\n";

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

// The path Windows itself gives an existing file or folder: short names
// made long, drive letters and links resolved, in capitals, since file names
// ignore case.
std::wstring finalPathOf(const std::wstring& path)
{
    const HANDLE file =
        CreateFileW(path.c_str(), 0, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                    nullptr, OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
    if (file == INVALID_HANDLE_VALUE) return std::wstring();
    std::wstring final(32768, L'\0');
    const DWORD length =
        GetFinalPathNameByHandleW(file, final.data(), static_cast<DWORD>(final.size()), 0);
    CloseHandle(file);
    if (length == 0 || length >= final.size()) return std::wstring();
    final.resize(length);
    CharUpperBuffW(final.data(), static_cast<DWORD>(final.size()));
    return final;
}
}  // namespace

std::string sys::pathWithLongNames(const std::string& path)
{
    const std::wstring wide = wideFromUtf8(path);
    const std::size_t slash = wide.find_last_of(L"\\/");
    const std::wstring name = slash == std::wstring::npos ? wide : wide.substr(slash + 1);
    const std::wstring onDisk = nameOnDisk(path, name);
    if (slash == std::wstring::npos) return onDisk.empty() ? path : utf8FromWide(onDisk);
    return utf8FromWide(longFolder(wide.substr(0, slash)) + wide[slash] +
                        (onDisk.empty() ? name : onDisk));
}

PathKind sys::kindOfPath(const std::string& path, std::uint64_t* size)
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

std::filesystem::path sys::streamPathOf(const std::string& path)
{
    return std::filesystem::path(extendedPath(path));
}

std::string sys::levelIdentity(const std::string& levelPath)
{
    const std::wstring file = finalPathOf(extendedPath(levelPath));
    if (!file.empty()) return utf8FromWide(file);
    std::wstring name = wideFromUtf8(fileNameOf(levelPath));
    CharUpperBuffW(name.data(), static_cast<DWORD>(name.size()));
    const std::wstring folder = finalPathOf(extendedPath(folderOf(levelPath)));
    if (!folder.empty()) return utf8FromWide(folder + L"\\" + name);
    std::wstring full = extendedPath(levelPath);
    CharUpperBuffW(full.data(), static_cast<DWORD>(full.size()));
    return utf8FromWide(full);
}

std::vector<std::string> sys::fileNamesIn(const std::string& folder)
{
    std::vector<std::string> names;
    WIN32_FIND_DATAW found;
    const HANDLE search = FindFirstFileW((extendedPath(folder) + L"\\*").c_str(), &found);
    if (search == INVALID_HANDLE_VALUE) return names;
    do {
        names.push_back(utf8FromWide(found.cFileName));
    } while (FindNextFileW(search, &found));
    FindClose(search);
    return names;
}

// The identity is case-folded: the name is the path's own.
std::string sys::levelFileName(const std::string& levelPath, const std::string&)
{
    return fileNameOf(levelPath);
}

std::chrono::system_clock::time_point sys::lastWritten(const std::string& path)
{
    WIN32_FILE_ATTRIBUTE_DATA facts;
    if (!GetFileAttributesExW(extendedPath(path).c_str(), GetFileExInfoStandard, &facts)) return {};
    ULARGE_INTEGER written;
    written.LowPart = facts.ftLastWriteTime.dwLowDateTime;
    written.HighPart = facts.ftLastWriteTime.dwHighDateTime;
    // 100 ns steps since 1601, the system clock's since 1970.
    constexpr unsigned long long kStepsTo1970 = 116444736000000000ull;
    const std::chrono::duration<long long, std::ratio<1, 10000000>> sinceEpoch(
        static_cast<long long>(written.QuadPart - kStepsTo1970));
    return std::chrono::system_clock::time_point(
        std::chrono::duration_cast<std::chrono::system_clock::duration>(sinceEpoch));
}

bool sys::removeFile(const std::string& path)
{
    return DeleteFileW(extendedPath(path).c_str()) || GetLastError() == ERROR_FILE_NOT_FOUND;
}

void sys::emptyFile(const std::string& path)
{
    const DWORD attributes = GetFileAttributesW(extendedPath(path).c_str());
    if (attributes == INVALID_FILE_ATTRIBUTES ||
        (attributes & (FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_REPARSE_POINT)) != 0) {
        return;
    }
    const HANDLE file = CreateFileW(extendedPath(path).c_str(), GENERIC_WRITE, 0, nullptr,
                                    TRUNCATE_EXISTING, FILE_FLAG_OPEN_REPARSE_POINT, nullptr);
    if (file == INVALID_HANDLE_VALUE) return;
    FlushFileBuffers(file);
    CloseHandle(file);
}

#include <windows.h>

#include <algorithm>

#include "level/file_names.h"
#include "level/file_system.h"
#include "level/windows_path.h"

std::wstring wideFromUtf8(const std::string& text)
{
    if (text.empty()) return std::wstring();
    const int size = static_cast<int>(text.size());
    const int length = MultiByteToWideChar(CP_UTF8, 0, text.data(), size, nullptr, 0);
    std::wstring wide(static_cast<std::size_t>(length), L'\0');
    MultiByteToWideChar(CP_UTF8, 0, text.data(), size, wide.data(), length);
    return wide;
}

std::string utf8FromWide(const std::wstring& text)
{
    if (text.empty()) return std::string();
    const int size = static_cast<int>(text.size());
    const int length =
        WideCharToMultiByte(CP_UTF8, 0, text.data(), size, nullptr, 0, nullptr, nullptr);
    std::string narrow(static_cast<std::size_t>(length), '\0');
    WideCharToMultiByte(CP_UTF8, 0, text.data(), size, narrow.data(), length, nullptr, nullptr);
    return narrow;
}

std::wstring extendedPath(const std::string& path)
{
    std::wstring wide = wideFromUtf8(path);
    std::replace(wide.begin(), wide.end(), L'/', L'\\');
    const std::wstring extendedPrefix = L"\\\\?\\";
    if (wide.empty() || wide.compare(0, 4, extendedPrefix) == 0) return wide;
    const DWORD needed = GetFullPathNameW(wide.c_str(), 0, nullptr, nullptr);
    if (needed == 0) return wide;
    std::wstring full(needed, L'\0');
    const DWORD length = GetFullPathNameW(wide.c_str(), needed, full.data(), nullptr);
    if (length == 0 || length >= needed) return wide;
    full.resize(length);
    // A device (\\.\NUL) stays as it is; a share (\\server\share) takes the
    // prefix's own form for shares.
    if (full.compare(0, 4, L"\\\\.\\") == 0) return full;
    if (full.compare(0, 2, L"\\\\") == 0) return extendedPrefix + L"UNC" + full.substr(1);
    return extendedPrefix + full;
}

const char* const kFolderSeparators = "\\/";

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

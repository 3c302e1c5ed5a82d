#include <windows.h>

#include <cstdio>
#include <cstdlib>
#include <random>

#include "platform/windows/windows_path.h"
#include "temp_folder.h"

// A new folder in the user's temporary folder, by a name nothing has yet.
TempFolder::TempFolder()
{
    wchar_t base[MAX_PATH + 1];
    const DWORD length = GetTempPathW(MAX_PATH + 1, base);
    if (length == 0 || length > MAX_PATH) {
        std::fprintf(stderr, "GetTempPathW failed\n");
        std::abort();
    }
    std::random_device random;
    for (int attempt = 0; attempt < 100; ++attempt) {
        const std::wstring candidate =
            std::wstring(base, length) + L"gorvane-test-" + std::to_wstring(random() % 1000000);
        if (CreateDirectoryW(candidate.c_str(), nullptr)) {
            path = utf8FromWide(candidate);
            return;
        }
    }
    std::fprintf(stderr, "no temporary folder could be made\n");
    std::abort();
}

// By the long-path form of the name, so that folders deeper than MAX_PATH
// are listed too.
std::set<std::string> folderEntries(const std::string& path)
{
    std::set<std::string> names;
    WIN32_FIND_DATAW found;
    const HANDLE search = FindFirstFileW(extendedPath(path + "/*").c_str(), &found);
    if (search == INVALID_HANDLE_VALUE) return names;
    do {
        const std::string name = utf8FromWide(found.cFileName);
        if (name != "." && name != "..") names.insert(name);
    } while (FindNextFileW(search, &found));
    FindClose(search);
    return names;
}

unsigned long attributesOf(const std::string& path)
{
    return GetFileAttributesW(extendedPath(path).c_str());
}

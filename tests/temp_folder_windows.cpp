/*
 * Makes a test's folder under random names until one can be created, ending the program after 100
 * failures.
 */
#include <windows.h>

#include <cstdio>
#include <cstdlib>
#include <random>

#include "level/windows_path.h"
#include "temp_folder.h"

// A new folder in the user's temporary folder, by a name nothing has yet.
TempFolder::TempFolder()
{
    wchar_t base[MAX_PATH + 1];
    const DWORD length = GetTempPathW(MAX_PATH + 1, base);
    // A length over MAX_PATH is the size needed, with `base` not filled.
    if (length == 0 || length > MAX_PATH) {
        std::fprintf(stderr, "GetTempPathW failed\n");
        std::abort();
    }
    std::random_device random;
    for (int attempt = 0; attempt < 100; ++attempt) {
        const std::wstring candidate =
            std::wstring(base, length) + L"gorvane-test-" + std::to_wstring(random() % 1000000);
        // Fails on a name already taken, so creating it is also the check.
        if (CreateDirectoryW(candidate.c_str(), nullptr)) {
            path = utf8FromWide(candidate);
            return;
        }
    }
    std::fprintf(stderr, "no temporary folder could be made\n");
    std::abort();
}

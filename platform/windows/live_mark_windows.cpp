// Working copies on Windows. A file held open can't be renamed over, so a
// working copy is marked live by a named mutex of its name instead, which
// the system closes whenever the editor ends, however it ends.
#include <windows.h>

#include <cstdint>
#include <cwchar>

#include "platform/file_steps.h"
#include "platform/live_mark.h"
#include "platform/windows/system_handle.h"
#include "platform/windows/windows_path.h"

namespace {

// The mutex of a working copy, named by a hash of its file name, which is
// the run's own (its random part), in the session's namespace.
std::wstring liveMarkName(const std::string& copyName)
{
    std::wstring name = wideFromUtf8(copyName);
    CharUpperBuffW(name.data(), static_cast<DWORD>(name.size()));
    std::uint64_t hash = 14695981039346656037ull;
    for (const wchar_t unit : name)
        hash = (hash ^ static_cast<std::uint16_t>(unit)) * 1099511628211ull;
    wchar_t markName[64];
    std::swprintf(markName, sizeof markName / sizeof markName[0],
                  L"Local\\gorvane-editor-working-%016llx", static_cast<unsigned long long>(hash));
    return markName;
}

}  // namespace

// The recovery folders are the user's own on Windows: a regular file there
// is the user's. Its mutex, made by this run, marks it as held; one that
// was there already is a running editor's.
LiveMark sys::holdOrphanedWorkingCopy(const std::string& path, const std::string& copyName)
{
    LiveMark mark;
    const DWORD attributes = GetFileAttributesW(extendedPath(path).c_str());
    if (attributes == INVALID_FILE_ATTRIBUTES ||
        (attributes & (FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_REPARSE_POINT)) != 0) {
        return mark;
    }
    mark.name = takeLiveName(copyName);
    return mark;
}

void sys::releaseLiveMark(LiveMark& mark)
{
    if (mark.name != kNoHandle) CloseHandle(handleOf(mark.name));
    mark.name = kNoHandle;
}

SystemHandle sys::takeLiveName(const std::string& copyName)
{
    const HANDLE mutex = CreateMutexW(nullptr, FALSE, liveMarkName(copyName).c_str());
    if (mutex == nullptr) return kNoHandle;
    if (GetLastError() == ERROR_ALREADY_EXISTS) {
        CloseHandle(mutex);
        return kNoHandle;
    }
    return systemHandle(mutex);
}

// A file held open can't be renamed over: the file part is let go of at
// once, and the mutex alone marks the copy.
void sys::markLive(LiveMark& held, const LiveMark& mark)
{
    SystemHandle heldFile = mark.file;
    closeFile(heldFile);
    if (held.name != mark.name) releaseLiveMark(held);
    held.name = mark.name;
}

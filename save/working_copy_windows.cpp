// Working copies on Windows. A file held open can't be renamed over, so a
// working copy is marked live by a named mutex of its name instead, which
// the system closes whenever the editor ends, however it ends.
#include <windows.h>

#include <cstdint>
#include <cwchar>

#include "level/windows_path.h"
#include "save/file_names.h"
#include "save/file_replace.h"
#include "save/working_copy_system.h"

namespace {

HANDLE handleOf(SystemHandle handle)
{
    return reinterpret_cast<HANDLE>(handle);
}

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

void sys::letGoOfWorkingCopy(LiveMark& mark)
{
    if (mark.name != kNoHandle) CloseHandle(handleOf(mark.name));
    mark.name = kNoHandle;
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

SystemHandle sys::takeLiveName(const std::string& copyName)
{
    const HANDLE mutex = CreateMutexW(nullptr, FALSE, liveMarkName(copyName).c_str());
    if (mutex == nullptr) return kNoHandle;
    if (GetLastError() == ERROR_ALREADY_EXISTS) {
        CloseHandle(mutex);
        return kNoHandle;
    }
    return reinterpret_cast<SystemHandle>(mutex);
}

// A file held open can't be renamed over: the file part is let go of at
// once, and the mutex alone marks the copy.
void sys::markWorkingCopyLive(WorkingCopy& copy, const LiveMark& mark)
{
    SystemHandle heldFile = mark.file;
    closeHeldFile(heldFile);
    if (copy.liveMark.name != mark.name) letGoOfWorkingCopy(copy.liveMark);
    copy.liveMark.name = mark.name;
}

void sys::unmarkWorkingCopy(WorkingCopy& copy)
{
    letGoOfWorkingCopy(copy.liveMark);
}

sys::Renaming sys::renameWithoutReplacing(const std::string& from, const std::string& to)
{
    if (MoveFileExW(extendedPath(from).c_str(), extendedPath(to).c_str(), MOVEFILE_WRITE_THROUGH)) {
        return sys::Renaming::renamed;
    }
    const DWORD error = GetLastError();
    return error == ERROR_ALREADY_EXISTS || error == ERROR_FILE_EXISTS ? sys::Renaming::nameTaken
                                                                       : sys::Renaming::failed;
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

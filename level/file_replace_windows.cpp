#include <windows.h>

#include <random>

#include "level/file_replace.h"
#include "level/windows_path.h"

namespace {

constexpr int kNameAttempts = 100;
constexpr std::size_t kSuffixLength = 6;

// The folder part of a path ("." for a bare file name) and the name in it;
// either slash separates folders.
std::string folderOf(const std::string& path)
{
    const std::string::size_type slash = path.find_last_of("/\\");
    if (slash == std::string::npos) return ".";
    if (slash == 0) return path.substr(0, 1);
    return path.substr(0, slash);
}

std::string fileNameOf(const std::string& path)
{
    const std::string::size_type slash = path.find_last_of("/\\");
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

HANDLE handleOf(const FileReplacement& replacement)
{
    return LongToHandle(replacement.syncFd);
}

void closeTemporaryHandle(FileReplacement& replacement)
{
    if (replacement.syncFd != -1) CloseHandle(handleOf(replacement));
    replacement.syncFd = -1;
}

void discardTemporaryFile(FileReplacement& replacement)
{
    closeTemporaryHandle(replacement);
    if (!replacement.tempPath.empty()) DeleteFileW(extendedPath(replacement.tempPath).c_str());
}

// Earlier saves that were killed half-way leave their temporary file behind;
// each save removes those of its own target (files only, never a link).
void removeStaleTemporaryFiles(const std::wstring& folder, const std::string& prefix)
{
    const std::wstring widePrefix = wideFromUtf8(prefix);
    WIN32_FIND_DATAW found;
    const HANDLE search = FindFirstFileW((folder + L"\\" + widePrefix + L"*").c_str(), &found);
    if (search == INVALID_HANDLE_VALUE) return;
    do {
        const std::wstring name = found.cFileName;
        const DWORD notAFile = FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_REPARSE_POINT;
        if (name.size() == widePrefix.size() + kSuffixLength &&
            name.compare(0, widePrefix.size(), widePrefix) == 0 &&
            (found.dwFileAttributes & notAFile) == 0) {
            DeleteFileW((folder + L"\\" + name).c_str());
        }
    } while (FindNextFileW(search, &found));
    FindClose(search);
}

std::string randomSuffix()
{
    static std::random_device source;
    static const char kLetters[] = "abcdefghijklmnopqrstuvwxyz0123456789";
    std::string suffix;
    for (std::size_t i = 0; i < kSuffixLength; ++i) suffix += kLetters[source() % 36];
    return suffix;
}

// Makes the temporary file with a name nothing has yet: an existing file or
// link of that name is never opened. The handle is kept open, without
// letting anyone delete or rename the file, until the save is done; the
// stream opens it by name beside it. Returns false with the error in
// GetLastError if the folder won't take one.
bool createTemporaryFile(const std::string& folder, const std::string& fileName,
                         FileReplacement& replacement)
{
    for (int attempt = 0; attempt < kNameAttempts; ++attempt) {
        const std::string name = folder + "\\" + temporaryFilePrefix(fileName) + randomSuffix();
        const HANDLE file = CreateFileW(extendedPath(name).c_str(), GENERIC_WRITE,
                                        FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, CREATE_NEW,
                                        FILE_ATTRIBUTE_NORMAL, nullptr);
        if (file != INVALID_HANDLE_VALUE) {
            replacement.tempPath = name;
            replacement.streamPath = name;
            replacement.syncFd = HandleToLong(file);
            return true;
        }
        if (GetLastError() != ERROR_FILE_EXISTS && GetLastError() != ERROR_ALREADY_EXISTS) {
            return false;
        }
    }
    return false;
}

// Writes what the stream wrote to the disk: through a handle of its own, as
// the stream's is out of reach.
bool flushByName(const std::string& path)
{
    const HANDLE file = CreateFileW(extendedPath(path).c_str(), GENERIC_WRITE,
                                    FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                                    OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE) return false;
    const bool flushed = FlushFileBuffers(file) != 0;
    CloseHandle(file);
    return flushed;
}

// The attributes a file keeps over a save: all that can be set, the
// read-only one aside (a read-only level is never replaced).
constexpr DWORD kKeptAttributes = FILE_ATTRIBUTE_ARCHIVE | FILE_ATTRIBUTE_HIDDEN |
                                  FILE_ATTRIBUTE_NOT_CONTENT_INDEXED | FILE_ATTRIBUTE_OFFLINE |
                                  FILE_ATTRIBUTE_SYSTEM | FILE_ATTRIBUTE_TEMPORARY;

// Puts the finished temporary file in place of the target in one rename,
// written through to the disk, having given it the target's attributes.
// Where another program holds the target open without letting others delete
// it, the rename fails and the target stays as it was. (ReplaceFileW would
// keep more of the old file, but a failed one may leave files of its own.)
bool putInPlace(const FileReplacement& replacement)
{
    const std::wstring target = extendedPath(replacement.targetPath);
    const std::wstring temporary = extendedPath(replacement.tempPath);
    if (replacement.targetExisted && (replacement.mode & kKeptAttributes) != 0 &&
        !SetFileAttributesW(temporary.c_str(), replacement.mode & kKeptAttributes)) {
        return false;
    }
    return MoveFileExW(temporary.c_str(), target.c_str(),
                       MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH) != 0;
}

}  // namespace

const char* const kTextLineEnd = "\r\n";

std::string temporaryFilePrefix(const std::string& fileName)
{
    return "." + fileName + ".save-";
}

bool beginFileReplacement(const std::string& path, FileReplacement& replacement)
{
    replacement = FileReplacement{};
    replacement.targetPath = path;
    const std::string folder = folderOf(path);
    const std::string fileName = fileNameOf(path);
    if (fileName.empty()) return false;

    const std::wstring target = extendedPath(path);
    const DWORD attributes = GetFileAttributesW(target.c_str());
    if (attributes != INVALID_FILE_ATTRIBUTES) {
        // A read-only level is never replaced, and neither is a folder. The
        // same open a plain write would make tells whether another program
        // holds the file so that it can't be written.
        if ((attributes & (FILE_ATTRIBUTE_READONLY | FILE_ATTRIBUTE_DIRECTORY)) != 0) return false;
        const HANDLE file = CreateFileW(target.c_str(), GENERIC_WRITE,
                                        FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                                        nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
        if (file == INVALID_HANDLE_VALUE) return false;
        CloseHandle(file);
        replacement.targetExisted = true;
        replacement.mode = static_cast<decltype(replacement.mode)>(attributes & kKeptAttributes);
    } else if (GetLastError() != ERROR_FILE_NOT_FOUND) {
        return false;  // no such folder, or the path can't be looked at
    }

    removeStaleTemporaryFiles(extendedPath(folder), temporaryFilePrefix(fileName));
    if (createTemporaryFile(folder, fileName, replacement)) return true;
    // A folder that refuses new files but holds a writable target: the file
    // is written in place, as a plain write would, without the guarantee.
    if (replacement.targetExisted && GetLastError() == ERROR_ACCESS_DENIED) {
        replacement.streamPath = replacement.targetPath;
        return true;
    }
    return false;
}

bool finishFileReplacement(FileReplacement& replacement, bool contentsWritten)
{
    if (replacement.tempPath.empty()) {
        return flushByName(replacement.targetPath) && contentsWritten;
    }
    if (!contentsWritten || !FlushFileBuffers(handleOf(replacement))) {
        discardTemporaryFile(replacement);
        return false;
    }
    closeTemporaryHandle(replacement);
    if (!putInPlace(replacement)) {
        discardTemporaryFile(replacement);
        return false;
    }
    return true;
}

// File replacement on Windows. Every name is opened by its UTF-16 form with
// the long-path prefix, so paths beyond MAX_PATH save too. The temporary
// file is held open, without letting anyone delete or rename it, until it
// is put in place, so nothing can swap it for another file meanwhile.
#include <windows.h>

#include "level/file_replace.h"
#include "level/windows_path.h"

namespace {

constexpr int kTemporaryNameTries = 100;

// The attributes a file keeps over a save: all that can be set, the
// read-only one aside (a read-only level is never replaced).
constexpr DWORD kKeptAttributes = FILE_ATTRIBUTE_ARCHIVE | FILE_ATTRIBUTE_HIDDEN |
                                  FILE_ATTRIBUTE_NOT_CONTENT_INDEXED | FILE_ATTRIBUTE_OFFLINE |
                                  FILE_ATTRIBUTE_SYSTEM | FILE_ATTRIBUTE_TEMPORARY;

// Everyone may go on reading and writing a level the editor looks at.
constexpr DWORD kShareAll = FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE;

std::wstring inFolder(const FileReplacement& replacement, const std::string& name)
{
    return extendedPath(replacement.folderPath + "\\" + name);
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
    if (!replacement.tempName.empty()) {
        DeleteFileW(inFolder(replacement, replacement.tempName).c_str());
    }
}

// Earlier saves that were killed half-way leave their temporary file behind;
// each save removes those of its own target (files only, never a link).
void removeStaleTemporaryFiles(const FileReplacement& replacement, const std::string& prefix)
{
    const std::wstring widePrefix = wideFromUtf8(prefix);
    WIN32_FIND_DATAW found;
    const HANDLE search = FindFirstFileW(inFolder(replacement, prefix + "*").c_str(), &found);
    if (search == INVALID_HANDLE_VALUE) return;
    do {
        const std::wstring name = found.cFileName;
        const DWORD notAFile = FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_REPARSE_POINT;
        if (name.size() == widePrefix.size() + kTemporarySuffixLength &&
            name.compare(0, widePrefix.size(), widePrefix) == 0 &&
            (found.dwFileAttributes & notAFile) == 0) {
            DeleteFileW(inFolder(replacement, utf8FromWide(name)).c_str());
        }
    } while (FindNextFileW(search, &found));
    FindClose(search);
}

// Makes the temporary file under a name nothing has yet (CREATE_NEW never
// opens a file or link already there); the stream then opens it by name
// beside the handle. Returns false with the error in GetLastError if the
// folder won't take one.
bool createTemporaryFile(FileReplacement& replacement)
{
    const std::string prefix = temporaryFilePrefix(replacement.fileName);
    for (int attempt = 0; attempt < kTemporaryNameTries; ++attempt) {
        const std::string name = prefix + randomTemporarySuffix();
        const HANDLE file = CreateFileW(inFolder(replacement, name).c_str(), GENERIC_WRITE,
                                        FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, CREATE_NEW,
                                        FILE_ATTRIBUTE_NORMAL, nullptr);
        if (file == INVALID_HANDLE_VALUE) {
            const DWORD error = GetLastError();
            if (error == ERROR_FILE_EXISTS || error == ERROR_ALREADY_EXISTS) continue;
            return false;
        }
        replacement.tempName = name;
        replacement.syncFd = HandleToLong(file);
        replacement.streamPath = replacement.folderPath + "\\" + name;
        return true;
    }
    SetLastError(ERROR_FILE_EXISTS);
    return false;
}

// A level the user named. A read-only level is never replaced (a rename
// would go around its protection), nor a folder; an existing level must
// take the same open a plain write would make, which tells whether another
// program holds it so that it can't be written.
bool inspectLevelTarget(FileReplacement& replacement)
{
    const std::wstring target = extendedPath(replacement.targetPath);
    const DWORD attributes = GetFileAttributesW(target.c_str());
    if (attributes == INVALID_FILE_ATTRIBUTES) return GetLastError() == ERROR_FILE_NOT_FOUND;
    if ((attributes & (FILE_ATTRIBUTE_READONLY | FILE_ATTRIBUTE_DIRECTORY)) != 0) return false;
    const HANDLE file = CreateFileW(target.c_str(), GENERIC_WRITE, kShareAll, nullptr,
                                    OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE) return false;
    CloseHandle(file);
    replacement.targetExisted = true;
    replacement.mode = attributes & kKeptAttributes;
    return true;
}

// A name the editor gives: whatever is there (a file, a planted link) is
// replaced by the rename itself. The attributes come from the model file.
bool inspectOwnCopyTarget(FileReplacement& replacement, const std::string& likeFile)
{
    const DWORD attributes = GetFileAttributesW(extendedPath(replacement.targetPath).c_str());
    if (attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0) {
        return false;
    }
    replacement.targetExisted = attributes != INVALID_FILE_ATTRIBUTES;
    const DWORD model = GetFileAttributesW(extendedPath(likeFile).c_str());
    if (model == INVALID_FILE_ATTRIBUTES) return false;
    replacement.mode = model & kKeptAttributes;
    return true;
}

// A recovery copy: its folder is the user's own, so only the user may read it.
bool inspectNewFileTarget(FileReplacement& replacement)
{
    if (GetFileAttributesW(extendedPath(replacement.targetPath).c_str()) !=
        INVALID_FILE_ATTRIBUTES) {
        replacement.nameTaken = true;
        return false;
    }
    return GetLastError() == ERROR_FILE_NOT_FOUND;
}

bool inspectTarget(FileReplacement& replacement, const std::string& likeFile)
{
    switch (replacement.kind) {
    case ReplacedFile::level: return inspectLevelTarget(replacement);
    case ReplacedFile::ownCopy: return inspectOwnCopyTarget(replacement, likeFile);
    case ReplacedFile::newFile: return inspectNewFileTarget(replacement);
    }
    return false;
}

// Writes what the stream wrote to the disk, through a handle of its own.
bool flushByName(const std::string& path)
{
    const HANDLE file = CreateFileW(extendedPath(path).c_str(), GENERIC_WRITE, kShareAll, nullptr,
                                    OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE) return false;
    const bool flushed = FlushFileBuffers(file) != 0;
    CloseHandle(file);
    return flushed;
}

// Puts the finished temporary file in place in one rename, written through
// to the disk, having given it the attributes it keeps. Where another
// program holds the target open so that it can't be deleted, the rename
// fails and the target stays as it was. (ReplaceFileW would keep more of the
// old file, but a failed one may leave files of its own in the folder.) A
// recovery copy never replaces anything.
bool renameIntoPlace(FileReplacement& replacement)
{
    const std::wstring temporary = inFolder(replacement, replacement.tempName);
    if (replacement.mode != 0 && !SetFileAttributesW(temporary.c_str(), replacement.mode)) {
        return false;
    }
    const DWORD replace = replacement.kind == ReplacedFile::newFile ? 0 : MOVEFILE_REPLACE_EXISTING;
    if (MoveFileExW(temporary.c_str(), extendedPath(replacement.targetPath).c_str(),
                    replace | MOVEFILE_WRITE_THROUGH)) {
        return true;
    }
    const DWORD error = GetLastError();
    replacement.nameTaken = replacement.kind == ReplacedFile::newFile &&
                            (error == ERROR_ALREADY_EXISTS || error == ERROR_FILE_EXISTS);
    return false;
}

}  // namespace

const char* const kTextLineEnd = "\r\n";

bool beginFileReplacement(const std::string& path, FileReplacement& replacement, ReplacedFile kind,
                          const std::string& likeFile)
{
    replacement = FileReplacement{};
    replacement.kind = kind;
    replacement.targetPath = path;
    replacement.folderPath = folderOf(path);
    replacement.fileName = fileNameOf(path);
    if (replacement.fileName.empty() || !inspectTarget(replacement, likeFile)) return false;

    removeStaleTemporaryFiles(replacement, temporaryFilePrefix(replacement.fileName));
    if (createTemporaryFile(replacement)) return true;
    // A folder that refuses new files but holds a writable level: the file
    // is written in place, as a plain write would, without the guarantee.
    if (kind == ReplacedFile::level && replacement.targetExisted &&
        GetLastError() == ERROR_ACCESS_DENIED) {
        replacement.streamPath = replacement.targetPath;
        return true;
    }
    return false;
}

bool finishFileReplacement(FileReplacement& replacement, bool contentsWritten)
{
    if (replacement.tempName.empty()) {
        return flushByName(replacement.targetPath) && contentsWritten;
    }
    if (!contentsWritten || !FlushFileBuffers(handleOf(replacement))) {
        discardTemporaryFile(replacement);
        return false;
    }
    closeTemporaryHandle(replacement);
    if (!renameIntoPlace(replacement)) {
        discardTemporaryFile(replacement);
        return false;
    }
    return true;
}

// Reading the editor's own files on Windows.
#include <windows.h>

#include "platform/files.h"
#include "platform/windows/windows_path.h"

OwnFileReading sys::openOwnFileForReading(const std::string& path, std::ifstream& in)
{
    // A folder, or a link or junction (a reparse point), is not read.
    const DWORD attributes = GetFileAttributesW(extendedPath(path).c_str());
    if (attributes == INVALID_FILE_ATTRIBUTES) {
        const DWORD error = GetLastError();
        const bool nothing = error == ERROR_FILE_NOT_FOUND || error == ERROR_PATH_NOT_FOUND;
        return nothing ? OwnFileReading::nothing : OwnFileReading::unreadable;
    }
    if ((attributes & (FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_REPARSE_POINT)) != 0) {
        return OwnFileReading::nothing;
    }
    in.open(streamPathOf(path), std::ios::in | std::ios::binary);
    return in.is_open() ? OwnFileReading::opened : OwnFileReading::unreadable;
}

#include <windows.h>

#include "level/file_system.h"
#include "level/own_file.h"
#include "level/windows_path.h"

bool openOwnFileForReading(const std::string& path, std::ifstream& in)
{
    // A folder, or a link or junction (a reparse point), is not read.
    const DWORD attributes = GetFileAttributesW(extendedPath(path).c_str());
    const DWORD notAFile = FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_REPARSE_POINT;
    if (attributes == INVALID_FILE_ATTRIBUTES || (attributes & notAFile) != 0) return false;
    in.open(streamPathOf(path), std::ios::in | std::ios::binary);
    return in.is_open();
}

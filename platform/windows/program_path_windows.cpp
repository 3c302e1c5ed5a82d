// The program's path as Windows loaded it, in UTF-16, made UTF-8.
#include <windows.h>

#include <vector>

#include "platform/program_path.h"
#include "platform/windows/windows_path.h"

namespace sys {

std::string programPath()
{
    // The call truncates a path that does not fit and says so only by
    // filling the buffer: grow until it fits (long paths exceed MAX_PATH).
    for (DWORD size = MAX_PATH; size <= 32768 * 2; size *= 2) {
        std::vector<wchar_t> buffer(size);
        const DWORD length = GetModuleFileNameW(nullptr, buffer.data(), size);
        if (length == 0) return "";
        if (length < size) return utf8FromWide(std::wstring(buffer.data(), length));
    }
    return "";
}

}  // namespace sys

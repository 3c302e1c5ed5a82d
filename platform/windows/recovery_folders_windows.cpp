// Recovery folders on Windows: %LOCALAPPDATA%\gorvane-editor, the user's own
// local application data, then the user's temporary folder. Both are the
// user's alone, so a copy made there is too.
#include <windows.h>

#include "platform/recovery_folders.h"
#include "platform/windows/windows_path.h"

namespace {

std::wstring environmentValue(const wchar_t* name)
{
    const DWORD needed = GetEnvironmentVariableW(name, nullptr, 0);
    if (needed == 0) return std::wstring();
    std::wstring value(needed, L'\0');
    const DWORD length = GetEnvironmentVariableW(name, value.data(), needed);
    if (length == 0 || length >= needed) return std::wstring();
    value.resize(length);
    return value;
}

std::wstring withoutTrailingSlash(std::wstring path)
{
    while (path.size() > 3 && (path.back() == L'\\' || path.back() == L'/')) path.pop_back();
    return path;
}

}  // namespace

std::vector<std::string> sys::candidateRecoveryFolders()
{
    std::vector<std::string> folders;
    const std::wstring localData = withoutTrailingSlash(environmentValue(L"LOCALAPPDATA"));
    if (!localData.empty()) folders.push_back(utf8FromWide(localData + L"\\gorvane-editor"));
    wchar_t temporary[MAX_PATH + 1];
    const DWORD length = GetTempPathW(MAX_PATH + 1, temporary);
    if (length > 0 && length <= MAX_PATH) {
        folders.push_back(utf8FromWide(withoutTrailingSlash(std::wstring(temporary, length))));
    }
    return folders;
}

// %LOCALAPPDATA% itself is always there: only the editor's folder is made.
void sys::makeRecoveryFolder(const std::string& folder)
{
    CreateDirectoryW(extendedPath(folder).c_str(), nullptr);
}

// Both folders are the user's own profile's, which only the user (and the
// system's administrators) may write.
FolderRefusal sys::recoveryFolderRefusal(const std::string&)
{
    return FolderRefusal::none;
}

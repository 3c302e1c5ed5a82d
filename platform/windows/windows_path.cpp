/*
 * Converts text in two calls, one to measure and one to fill, and has Windows resolve a path
 * before prefixing it, because a prefixed name is taken literally, dots and all.
 */
#include "platform/windows/windows_path.h"

#include <windows.h>

#include <algorithm>

std::wstring wideFromUtf8(const std::string& text)
{
    // The conversion call fails on a size of zero, so empty text returns first.
    if (text.empty()) return std::wstring();
    const int size = static_cast<int>(text.size());
    const int length = MultiByteToWideChar(CP_UTF8, 0, text.data(), size, nullptr, 0);
    std::wstring wide(static_cast<std::size_t>(length), L'\0');
    MultiByteToWideChar(CP_UTF8, 0, text.data(), size, wide.data(), length);
    return wide;
}

std::string utf8FromWide(const std::wstring& text)
{
    if (text.empty()) return std::string();
    const int size = static_cast<int>(text.size());
    const int length =
        WideCharToMultiByte(CP_UTF8, 0, text.data(), size, nullptr, 0, nullptr, nullptr);
    std::string narrow(static_cast<std::size_t>(length), '\0');
    WideCharToMultiByte(CP_UTF8, 0, text.data(), size, narrow.data(), length, nullptr, nullptr);
    return narrow;
}

std::wstring extendedPath(const std::string& path)
{
    std::wstring wide = wideFromUtf8(path);
    // Turned first, so that //?/C:/a is recognised below as already prefixed.
    std::replace(wide.begin(), wide.end(), L'/', L'\\');
    const std::wstring extendedPrefix = L"\\\\?\\";
    if (wide.empty() || wide.compare(0, 4, extendedPrefix) == 0) return wide;
    const DWORD needed = GetFullPathNameW(wide.c_str(), 0, nullptr, nullptr);
    if (needed == 0) return wide;
    std::wstring full(needed, L'\0');
    const DWORD length = GetFullPathNameW(wide.c_str(), needed, full.data(), nullptr);
    // needed counts the terminating null, length doesn't: C:\a gives 5, then 4. A length of needed
    // or more means the full name grew between the calls.
    if (length == 0 || length >= needed) return wide;
    full.resize(length);
    // A device (\\.\NUL) stays as it is; a share (\\server\share) takes the
    // prefix's own form for shares.
    if (full.compare(0, 4, L"\\\\.\\") == 0) return full;
    // substr(1) drops one backslash: \\server\share becomes \\?\UNC\server\share.
    if (full.compare(0, 2, L"\\\\") == 0) return extendedPrefix + L"UNC" + full.substr(1);
    return extendedPrefix + full;
}

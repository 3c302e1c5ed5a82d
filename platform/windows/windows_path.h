// Windows file names from the editor's UTF-8 paths, and back. Windows only.
#pragma once

#include <string>

// UTF-8 to UTF-16 and back; bytes that are no UTF-8, or halves of a UTF-16
// pair, become the replacement character U+FFFD.
std::wstring wideFromUtf8(const std::string& text);
std::string utf8FromWide(const std::wstring& text);

// The full name Windows opens `path` by: both slashes separate folders, a
// relative path is taken from the working folder, and the name carries the
// \\?\ prefix so that it may be longer than MAX_PATH (260) characters.
std::wstring extendedPath(const std::string& path);

// The parts of a path, and the names of the temporary files the editor
// makes beside a file it replaces: pure string work, the same on every
// system (platform/path_names.cpp), below both the steps that use them and
// the save.
#pragma once

#include <cstddef>
#include <string>

// The longest file name a folder holds, in bytes.
constexpr std::size_t kMaxFileName = 255;

// The folder part of a path ("." for a bare file name) and the name in it.
std::string folderOf(const std::string& path);
std::string fileNameOf(const std::string& path);

// The path of `name` in `folder`, joined as the system writes paths.
std::string pathInFolder(const std::string& folder, const std::string& name);

// `text` cut to at most `bytes` bytes, never in the middle of a UTF-8
// character.
std::string shortenedName(const std::string& text, std::size_t bytes);

// A short, stable tag of a whole name (8 hex digits), so that names cut to
// the same beginning still differ.
std::string nameTag(const std::string& name);

// The prefix of the temporary files made for a target named `fileName`; a
// temporary file's name is the prefix and kTemporarySuffixLength characters.
// Short enough that the longest name a folder can hold still gets one, and
// different for two long names that differ only after where it was cut.
std::string temporaryFilePrefix(const std::string& fileName);
constexpr std::size_t kTemporarySuffixLength = 6;

// A fresh random ending for a temporary file's name: lower-case letters and
// digits, so that it is one name on file systems that ignore case too.
std::string randomTemporarySuffix();

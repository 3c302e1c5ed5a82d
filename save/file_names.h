// The names the editor gives files of its own beside a level or elsewhere:
// temporary files of a save, the copy of a level's earlier contents, and
// recovery copies. Pure string work, so that it can be tested directly.
#pragma once

#include <cstddef>
#include <ctime>
#include <string>

#include "level/file_system.h"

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

// The prefix of the temporary files made for a target named `fileName`; a
// temporary file's name is the prefix and kTemporarySuffixLength characters.
// Short enough that the longest name a folder can hold still gets one, and
// different for two long names that differ only after where it was cut.
std::string temporaryFilePrefix(const std::string& fileName);
constexpr std::size_t kTemporarySuffixLength = 6;

// A fresh random ending for a temporary file's name: lower-case letters and
// digits, so that it is one name on file systems that ignore case too.
std::string randomTemporarySuffix();

// NAME~: where the editor keeps the earlier contents of a file it replaces.
// A name already as long as a name can be is shortened and tagged, so that
// two such names still get copies of their own.
std::string earlierContentsName(const std::string& fileName);

// A recovery copy of the level in `levelFileName`, made at `time`: the
// level's name with the date and time before its extension. Each later
// `attempt` (from 2) gives another name for the same moment.
std::string recoveryFileName(const std::string& levelFileName, const std::tm& time, int attempt);

// A recovery copy's name for when the dated names are taken: the date and
// time and then `randomPart` (from randomTemporarySuffix), which no one can
// foresee, before the extension.
std::string uniqueRecoveryFileName(const std::string& levelFileName, const std::tm& time,
                                   const std::string& randomPart);

// A short tag of a level's identity (its full path, as the system resolves
// it), so that working copies of two levels of one name elsewhere differ.
std::string levelIdentityTag(const std::string& identity);

// What the names of every working copy of the level in `levelFileName`
// begin with: the level's name, ".unsaved-", the tag of its identity and
// "-".
std::string workingCopyNamePrefix(const std::string& levelFileName, const std::string& identityTag);

// One working copy's name: the prefix, then `randomPart` (from
// randomTemporarySuffix, so that two editors on one level each have their
// own), always ending in ".lvl", so that it opens like any level.
std::string workingCopyFileName(const std::string& prefix, const std::string& randomPart);

// True if `name` is one of the working copies whose names begin with
// `prefix`.
bool isWorkingCopyName(const std::string& name, const std::string& prefix);

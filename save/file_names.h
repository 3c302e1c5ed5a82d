// The names the editor gives files of its own beside a level or elsewhere:
// the backup (NAME~), recovery copies and working copies; the temporary
// files of a save are named below it (platform/path_names.h). Pure string
// work, so that it can be tested directly.
#pragma once

#include <ctime>
#include <string>

#include "platform/path_names.h"

// NAME~, the backup: where a save keeps what the file it replaces held.
// A name already as long as a name can be is shortened and tagged, so that
// two such names still get backups of their own.
std::string backupName(const std::string& fileName);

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

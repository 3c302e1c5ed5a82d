// The steps of keeping a working copy that each system takes its own way
// (working_copy_posix.cpp, working_copy_windows.cpp). The flow is written
// once, in working_copy.cpp.
#pragma once

#include <chrono>
#include <string>
#include <vector>

#include "save/working_copy_record.h"

// Each system's own steps, called as sys::NAME by the flow.
namespace sys {

// The level's full path as the system resolves it (links followed, the
// folder's own spelling), so that every way of naming one file gives one
// identity, and two files of one name in two folders two. A level not yet
// on disk is named by its folder's full path and its name.
std::string levelIdentity(const std::string& levelPath);

// The name of the file the level's path leads to (links followed, the
// file's own spelling), given the level's identity; for a level not yet on
// disk, the name in the path.
std::string levelFileName(const std::string& levelPath, const std::string& identity);

// The names of the files in the folder; none if it can't be listed.
std::vector<std::string> fileNamesIn(const std::string& folder);

// Takes the live mark of a working copy whose editor is gone: a regular
// file of the user's own, for the user alone (not a link, not another
// user's file put in a shared folder), that no running editor marks as
// live. `copyName` is the name of the working copy whose mark counts: the
// file's own, or for a version in the making the copy it was to replace.
// While the mark is held, no other run takes the copy for an orphan.
// Nothing held if the file is no such copy.
LiveMark holdOrphanedWorkingCopy(const std::string& path, const std::string& copyName);

// Lets go of a mark holdOrphanedWorkingCopy took.
void letGoOfWorkingCopy(LiveMark& mark);

// When the file's contents were last written; the clock's epoch if that
// can't be told.
std::chrono::system_clock::time_point lastWritten(const std::string& path);

// Takes the name part of a live mark for the working copy named
// `copyName`, where the system has one; kNoHandle otherwise, or if it is
// held already.
SystemHandle takeLiveName(const std::string& copyName);

// Marks the copy's present version as live with `mark`, in place of any
// earlier mark (the parts they share stay held): its file part is what
// writing the version left held (kNoHandle where the system can't carry a
// lock over a rename), taken over here.
void markWorkingCopyLive(WorkingCopy& copy, const LiveMark& mark);

// Lets go of the copy's live mark.
void unmarkWorkingCopy(WorkingCopy& copy);

enum class Renaming { renamed, nameTaken, failed };

// Gives the file a new name in the same folder, never replacing anything
// there.
Renaming renameWithoutReplacing(const std::string& from, const std::string& to);

// Removes the file's name. False if it is still there.
bool removeFile(const std::string& path);

// Cuts the file to nothing, for a copy whose name can't be removed (its
// folder no longer takes changes): an empty working copy holds no work.
void emptyFile(const std::string& path);

}  // namespace sys

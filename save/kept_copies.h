// The copies a save makes before it writes anything, so that no one's work
// is lost to it: a file it didn't expect is kept beside the level as its
// backup (NAME~); what an earlier backup held, if the new one replaces
// other contents, goes to a recovery copy; and a level written in place,
// which a failure part-way would damage, is first copied to a recovery
// copy too.
#pragma once

#include <string>

// What a save found where it writes, as its save file saw it on beginning.
struct FoundLevel {
    std::string path;  // the level's file, symbolic links followed
    bool existed = false;
    // Written in place over contents, which must be copied elsewhere before
    // anything is written.
    bool writtenInPlace = false;
};

// What a save expects to find where it writes: the editor's own form of the
// level it read or wrote there, or no file at all. Anything else (a file in
// another form, or one changed by someone else since) is kept as the
// backup before the save replaces it.
struct ExpectedFile {
    bool exists = false;
    std::string contents;
};

// Where a save kept what it found: each path set only once that copy is
// complete on disk, empty where no copy was made. Standard error should say
// where each went.
struct KeptCopies {
    // The backup (NAME~), holding what the file held when it wasn't what
    // was expected.
    std::string backupPath;
    // A recovery copy of what the backup held before it was replaced by
    // other contents.
    std::string recoveryCopyOfBackupPath;
    // A recovery copy of the level's old contents, made because the level
    // was written in place (a failure part-way would have left nothing
    // whole).
    std::string recoveryCopyOfLevelPath;
};

// Makes the copies a save needs before it may write over what it found,
// noting in `kept` where each one went. With `expected` (a save that looks
// before it replaces), what isn't expected is kept as the backup; without,
// whatever is there is replaced. False if a copy that was needed couldn't
// be made: the level must not be written then.
bool keepWhatTheSaveReplaces(const FoundLevel& found, const ExpectedFile* expected,
                             KeptCopies& kept);

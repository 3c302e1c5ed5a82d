#include "save/kept_copies.h"

#include <fstream>

#include "platform/files.h"
#include "save/file_contents.h"
#include "save/file_names.h"
#include "save/recovery_copy.h"
#include "save/save_file.h"

namespace {

// What the backup holds is someone's work too: if it is about to be
// replaced by other contents, it goes to a recovery copy first. True if
// nothing there needed keeping, or it was kept.
bool keepWhatTheBackupHolds(const std::string& levelPath, const std::string& backupPath,
                            std::istream& newContents, std::string& keptPath)
{
    std::ifstream earlier;
    switch (sys::openOwnFileForReading(backupPath, earlier)) {
    case OwnFileReading::nothing: return true;
    case OwnFileReading::unreadable: return false;  // it can't be kept, so it stays
    case OwnFileReading::opened: break;
    }
    if (earlier.peek() == std::char_traits<char>::eof() && !earlier.bad()) return true;  // empty
    if (sameContents(earlier, newContents)) return true;
    keptPath = writeRecoveryCopyOf(levelPath, earlier);
    return !keptPath.empty();
}

// Copies the level's present contents, byte for byte, to its backup, and
// notes where only once the copy is complete on disk.
bool writeBackup(const std::string& levelPath, std::istream& current, KeptCopies& kept)
{
    const std::string backupPath =
        pathInFolder(folderOf(levelPath), backupName(fileNameOf(levelPath)));
    SaveFile backup;
    if (backup.begin(backupPath, ReplacedFile::backup, levelPath) != FileResult::done) return false;
    // Only once the backup can be replaced at all is what it holds worth a
    // copy.
    if (!keepWhatTheBackupHolds(levelPath, backupPath, current, kept.recoveryCopyOfBackupPath)) {
        backup.cancel();
        return false;
    }
    if (writeCopy(backup, current) != FileResult::done) return false;
    kept.backupPath = backupPath;
    return true;
}

// The level's present contents, opened as a backup is: the target's links
// were followed when the save began, so a link, FIFO or device found there
// now was put in its place since and holds nothing of the level, and
// nothing there can hold the open up.
OwnFileReading openPresentContents(const FoundLevel& found, std::ifstream& current)
{
    return sys::openOwnFileForReading(found.path, current);
}

// Anything there but what the save expects is someone's work, kept as the
// backup first. False if it had to be kept and couldn't be.
bool keepUnexpectedContents(const FoundLevel& found, const ExpectedFile& expected, KeptCopies& kept)
{
    if (!found.existed) return true;
    std::ifstream current;
    switch (openPresentContents(found, current)) {
    case OwnFileReading::nothing: return true;      // nothing to lose
    case OwnFileReading::unreadable: return false;  // what is there can't be seen, so can't be kept
    case OwnFileReading::opened: break;
    }
    if (current.peek() == std::char_traits<char>::eof() && !current.bad()) return true;  // empty
    current.clear();
    if (expected.exists && holdsExactly(current, expected.contents)) return true;
    if (writeBackup(found.path, current, kept)) return true;
    // Where the backup can't be made, a recovery copy of the old contents,
    // already made, keeps them just as well.
    return !kept.recoveryCopyOfLevelPath.empty();
}

// A level written in place has no old file left to fall back on if the
// write fails part-way: its contents go to a recovery copy first.
bool writeRecoveryCopyOfLevel(const FoundLevel& found, std::string& copyPath)
{
    std::ifstream current;
    if (openPresentContents(found, current) != OwnFileReading::opened) return false;
    copyPath = writeRecoveryCopyOf(found.path, current);
    return !copyPath.empty();
}

}  // namespace

bool keepWhatTheSaveReplaces(const FoundLevel& found, const ExpectedFile* expected,
                             KeptCopies& kept)
{
    if (found.writtenInPlace && !writeRecoveryCopyOfLevel(found, kept.recoveryCopyOfLevelPath)) {
        return false;
    }
    return expected == nullptr || keepUnexpectedContents(found, *expected, kept);
}

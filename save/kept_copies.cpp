#include "save/kept_copies.h"

#include <fstream>

#include "save/file_contents.h"
#include "save/file_names.h"
#include "save/own_file.h"
#include "save/recovery_copy.h"

namespace {

// What NAME~ holds is someone's work too: if it is about to be replaced by
// other contents, it goes to a recovery copy first. True if nothing there
// needed keeping, or it was kept.
bool keepEarlierCopy(const std::string& levelPath, const std::string& copyPath,
                     std::istream& newContents, std::string& keptPath)
{
    std::ifstream earlier;
    switch (openOwnFileForReading(copyPath, earlier)) {
    case OwnFileReading::nothing: return true;
    case OwnFileReading::unreadable: return false;  // it can't be kept, so it stays
    case OwnFileReading::opened: break;
    }
    if (earlier.peek() == std::char_traits<char>::eof() && !earlier.bad()) return true;  // empty
    if (sameContents(earlier, newContents)) return true;
    keptPath = writeRecoveryCopyOf(levelPath, earlier);
    return !keptPath.empty();
}

// Copies the level's present contents, byte for byte, to NAME~, and notes
// where only once the copy is complete on disk.
bool keepAsNameTilde(const std::string& levelPath, std::istream& current, LevelSave& save)
{
    const std::string copyPath =
        pathInFolder(folderOf(levelPath), earlierContentsName(fileNameOf(levelPath)));
    FileReplacement copy;
    if (!beginFileReplacement(copyPath, copy, ReplacedFile::ownCopy, levelPath)) return false;
    // Only once NAME~ can be replaced at all is what it holds worth a copy.
    if (!keepEarlierCopy(levelPath, copyPath, current, save.olderKeptCopyPath)) {
        finishFileReplacement(copy, false);
        return false;
    }
    if (!writeCopy(copy, current)) return false;
    save.keptCopyPath = copyPath;
    return true;
}

// The level's present contents, opened as a NAME~ is: the target's links
// were followed when the save began, so a link, FIFO or device found there
// now was put in its place since and holds nothing of the level, and
// nothing there can hold the open up.
OwnFileReading openPresentContents(const FileReplacement& replacement, std::ifstream& current)
{
    return openOwnFileForReading(replacement.targetPath, current);
}

// Anything there but what the save expects is someone's work, kept as NAME~
// first. False if it had to be kept and couldn't be.
bool keepUnexpectedContents(const FileReplacement& replacement, LevelSave& save)
{
    if (!replacement.targetExisted) return true;
    std::ifstream current;
    switch (openPresentContents(replacement, current)) {
    case OwnFileReading::nothing: return true;      // nothing to lose
    case OwnFileReading::unreadable: return false;  // what is there can't be seen, so can't be kept
    case OwnFileReading::opened: break;
    }
    if (current.peek() == std::char_traits<char>::eof() && !current.bad()) return true;  // empty
    current.clear();
    if (save.expected.exists && holdsExactly(current, save.expected.contents)) return true;
    if (keepAsNameTilde(replacement.targetPath, current, save)) return true;
    // Where NAME~ can't be made, a recovery copy of the old contents,
    // already made, keeps them just as well.
    return !save.oldContentsCopyPath.empty();
}

// A level written in place has no old file left to fall back on if the
// write fails part-way: its contents go to a recovery copy first.
bool copyOldContents(const FileReplacement& replacement, std::string& copyPath)
{
    std::ifstream current;
    if (openPresentContents(replacement, current) != OwnFileReading::opened) return false;
    copyPath = writeRecoveryCopyOf(replacement.targetPath, current);
    return !copyPath.empty();
}

}  // namespace

bool keepWhatTheSaveReplaces(const FileReplacement& replacement, LevelSave* save)
{
    LevelSave unreported;
    LevelSave& report = save != nullptr ? *save : unreported;
    if (replacement.copyOldContentsFirst &&
        !copyOldContents(replacement, report.oldContentsCopyPath)) {
        return false;
    }
    return save == nullptr || keepUnexpectedContents(replacement, *save);
}

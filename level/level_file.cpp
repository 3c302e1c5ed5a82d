#include "level/level_file.h"

#include <sys/stat.h>

#include <cerrno>
#include <sstream>

#include "level/cell_character.h"
#include "level/file_replace.h"

std::fstream levelStream;

namespace {

constexpr int kCellCount = kGridColumns * kGridRows;
constexpr unsigned char kByteOrderMark[3] = {0xEF, 0xBB, 0xBF};
constexpr std::size_t kCompareChunk = 4096;

// Writes 14 lines of 16 values; a null grid means the blank level.
void writeCells(std::ostream& out, const LevelGrid* grid, const char* lineEnd)
{
    for (int row = 0; row < kGridRows; ++row) {
        for (int column = 0; column < kGridColumns; ++column) {
            out.put(characterOfType(grid ? cellAt(*grid, column, row).type : 0));
            if (column == kGridColumns - 1) {
                out << lineEnd << std::flush;
            } else {
                out.put(',');
            }
        }
    }
}

// Writes the grid into the file a replacement prepared, then finishes it.
bool writeReplacement(FileReplacement& replacement, const LevelGrid* grid)
{
    levelStream.open(replacement.streamPath, std::ios::out | std::ios::trunc);
    if (levelStream.is_open()) writeCells(levelStream, grid, "\n");
    levelStream.close();
    const bool stored = finishFileReplacement(replacement, !levelStream.fail());
    if (!stored) levelStream.setstate(std::ios::failbit);
    return stored;
}

// True if the stream holds exactly `expected`, read in chunks so that a
// large file opened by mistake is never held in memory.
bool holdsExactly(std::istream& in, const std::string& expected)
{
    char chunk[kCompareChunk];
    std::size_t offset = 0;
    while (in.read(chunk, sizeof chunk) || in.gcount() > 0) {
        const auto count = static_cast<std::size_t>(in.gcount());
        if (offset + count > expected.size() ||
            expected.compare(offset, count, chunk, count) != 0) {
            return false;
        }
        offset += count;
    }
    return !in.bad() && offset == expected.size();
}

// Copies the file's present contents, byte for byte, to NAME~.
bool keepEarlierContents(const std::string& targetPath, std::istream& current,
                         std::string& copyPath)
{
    copyPath = folderOf(targetPath) + "/" + earlierContentsName(fileNameOf(targetPath));
    FileReplacement copy;
    if (!beginFileReplacement(copyPath, copy, ReplacedFile::ownCopy, targetPath)) return false;
    current.clear();
    current.seekg(0);
    levelStream.open(copy.streamPath, std::ios::out | std::ios::trunc | std::ios::binary);
    if (levelStream.is_open()) levelStream << current.rdbuf();
    levelStream.close();
    return finishFileReplacement(copy, !levelStream.fail());
}

// Before a level is replaced: anything there but what the save expects is
// someone's work, kept as NAME~ first. False if it had to be kept and
// couldn't be, in which case the level must not be replaced.
bool keepUnexpectedContents(const FileReplacement& replacement, LevelSave& save)
{
    if (!replacement.targetExisted) return true;
    struct stat status;
    if (stat(replacement.targetPath.c_str(), &status) != 0) return errno == ENOENT;
    if (!S_ISREG(status.st_mode) || status.st_size == 0) return true;  // nothing to lose
    std::ifstream current(replacement.targetPath, std::ios::in | std::ios::binary);
    if (!current.is_open()) return false;  // what is there can't be seen, so can't be kept
    if (save.expected.exists && holdsExactly(current, save.expected.contents)) return true;
    return keepEarlierContents(replacement.targetPath, current, save.keptCopyPath);
}

// Every save goes through a replacement so that a failure part-way never
// leaves a damaged level where the old one was.
bool writeLevelFile(const std::string& path, const LevelGrid* grid, LevelSave* save)
{
    FileReplacement replacement;
    if (!beginFileReplacement(path, replacement)) {
        levelStream.setstate(std::ios::failbit);
        return false;
    }
    if (save != nullptr && !keepUnexpectedContents(replacement, *save)) {
        finishFileReplacement(replacement, false);
        levelStream.setstate(std::ios::failbit);
        return false;
    }
    return writeReplacement(replacement, grid);
}

// Takes one byte of the file: a value byte fills the next cell, anything
// below '0' (commas, spaces, line ends) is passed over.
void takeByte(int byte, int& cellIndex, LevelGrid& grid)
{
    const auto value = static_cast<unsigned char>(byte);
    if (!isValueByte(value)) return;
    cellAt(grid, cellIndex % kGridColumns, cellIndex / kGridColumns).type = typeOfValueByte(value);
    ++cellIndex;
}

// Reads the first bytes; a byte-order mark is dropped, anything else is
// handed on as the start of the level.
void takeLeadingBytes(int& cellIndex, LevelGrid& grid)
{
    int leading[3];
    int count = 0;
    while (count < 3) {
        const int byte = levelStream.get();
        if (byte == std::char_traits<char>::eof()) break;
        leading[count++] = byte;
        if (byte != kByteOrderMark[count - 1]) break;
    }
    if (count == 3 && leading[2] == kByteOrderMark[2]) return;
    for (int i = 0; i < count; ++i) takeByte(leading[i], cellIndex, grid);
}

}  // namespace

std::string levelText(const LevelGrid* grid)
{
    std::ostringstream text;
    writeCells(text, grid, kTextLineEnd);
    return text.str();
}

bool writeBlankLevel(const std::string& path, LevelSave* save)
{
    return writeLevelFile(path, nullptr, save);
}

bool writeLevel(const std::string& path, const LevelGrid& grid, LevelSave* save)
{
    return writeLevelFile(path, &grid, save);
}

NewFileResult writeLevelAsNewFile(const std::string& path, const LevelGrid& grid)
{
    FileReplacement replacement;
    const bool written = beginFileReplacement(path, replacement, ReplacedFile::newFile) &&
                         writeReplacement(replacement, &grid);
    if (written) return NewFileResult::written;
    return replacement.nameTaken ? NewFileResult::nameTaken : NewFileResult::failed;
}

LevelReadResult readLevel(const std::string& path, LevelGrid& grid)
{
    // Only a regular file is read: a folder has no level in it, a pipe would
    // block the start-up and a device such as /dev/zero never runs out.
    struct stat status;
    const bool found = stat(path.c_str(), &status) == 0;
    const bool missing = !found && errno == ENOENT;
    if (!found || !S_ISREG(status.st_mode)) {
        levelStream.setstate(std::ios::failbit);  // as the failed open would
        return missing ? LevelReadResult::missing : LevelReadResult::unreadable;
    }
    // Binary, so that no byte ends the file early on any system.
    levelStream.open(path, std::ios::in | std::ios::binary);
    if (!levelStream.is_open()) return LevelReadResult::unreadable;
    int cellIndex = 0;
    takeLeadingBytes(cellIndex, grid);
    while (cellIndex < kCellCount) {
        const int byte = levelStream.get();
        if (byte == std::char_traits<char>::eof()) break;
        takeByte(byte, cellIndex, grid);
    }
    // A read error sets badbit; the end of the file only sets eofbit and
    // failbit.
    const bool readError = levelStream.bad();
    levelStream.close();
    return readError ? LevelReadResult::unreadable : LevelReadResult::read;
}

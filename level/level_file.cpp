#include "level/level_file.h"

#include "level/cell_character.h"
#include "level/file_replace.h"
#include "level/file_system.h"

std::fstream levelStream;

namespace {

constexpr int kCellCount = kGridColumns * kGridRows;
constexpr unsigned char kByteOrderMark[3] = {0xEF, 0xBB, 0xBF};

// Writes 14 lines of 16 values; a null grid means the blank level.
void writeCells(const LevelGrid* grid)
{
    for (int row = 0; row < kGridRows; ++row) {
        for (int column = 0; column < kGridColumns; ++column) {
            levelStream.put(characterOfType(grid ? cellAt(*grid, column, row).type : 0));
            if (column == kGridColumns - 1) {
                levelStream << std::endl;
            } else {
                levelStream.put(',');
            }
        }
    }
}

// Every save goes through a replacement so that a failure part-way never
// leaves a damaged level where the old one was.
bool writeLevelFile(const std::string& path, const LevelGrid* grid)
{
    FileReplacement replacement;
    if (!beginFileReplacement(path, replacement)) {
        levelStream.setstate(std::ios::failbit);
        return false;
    }
    // Text mode: each line ends as the system's text files do (CR LF on
    // Windows).
    levelStream.open(streamPathOf(replacement.streamPath), std::ios::out | std::ios::trunc);
    if (levelStream.is_open()) writeCells(grid);
    levelStream.close();
    const bool stored = finishFileReplacement(replacement, !levelStream.fail());
    if (!stored) levelStream.setstate(std::ios::failbit);
    return stored;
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

bool writeBlankLevel(const std::string& path)
{
    return writeLevelFile(path, nullptr);
}

bool writeLevel(const std::string& path, const LevelGrid& grid)
{
    return writeLevelFile(path, &grid);
}

LevelReadResult readLevel(const std::string& path, LevelGrid& grid)
{
    // Only a regular file is read: a folder has no level in it, a pipe would
    // block the start-up and a device such as /dev/zero never runs out.
    const PathKind kind = kindOfPath(path);
    if (kind != PathKind::regularFile) {
        levelStream.setstate(std::ios::failbit);  // as the failed open would
        return kind == PathKind::nothing ? LevelReadResult::missing : LevelReadResult::unreadable;
    }
    // Binary mode: in text mode Windows would end the file at a byte 0x1A,
    // and the save would then blank the rest of the level.
    levelStream.open(streamPathOf(path), std::ios::in | std::ios::binary);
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

#include "level/level_file.h"

#include <cstdint>
#include <cstring>
#include <sstream>
#include <vector>

#include "level/cell_character.h"
#include "level/cell_type.h"
#include "platform/files.h"

std::fstream levelStream;

namespace {

constexpr int kCellCount = kGridColumns * kGridRows;
constexpr unsigned char kByteOrderMark[3] = {0xEF, 0xBB, 0xBF};
constexpr std::size_t kReadBlock = 64 * 1024;

}  // namespace

void writeLevelCells(std::ostream& out, const LevelGrid* grid, const char* lineEnd)
{
    for (int row = 0; row < kGridRows; ++row) {
        for (int column = 0; column < kGridColumns; ++column) {
            out.put(characterOfType(grid ? cellAt(*grid, column, row).type : cell_type::floor));
            if (column == kGridColumns - 1) {
                out << lineEnd << std::flush;
            } else {
                out.put(',');
            }
        }
    }
}

namespace {

// Fills the grid from a level file's bytes as they are read, block by block.
struct LevelReading {
    LevelGrid& grid;
    int cellIndex = 0;
    int markBytes = 0;       // how much of a byte-order mark the file began with
    bool pastStart = false;  // whether the mark, or its absence, is settled
};

// A value byte fills the next cell; anything below '0' (commas, spaces,
// line ends) is passed over.
void takeByte(unsigned char byte, LevelReading& reading)
{
    if (!isValueByte(byte) || reading.cellIndex >= kCellCount) return;
    const int cell = reading.cellIndex++;
    cellAt(reading.grid, cell % kGridColumns, cell / kGridColumns).type = typeOfValueByte(byte);
}

// The start is settled without a whole byte-order mark: the bytes matched
// so far belong to the level.
void endStartWithoutMark(LevelReading& reading)
{
    reading.pastStart = true;
    for (int i = 0; i < reading.markBytes; ++i) takeByte(kByteOrderMark[i], reading);
}

// Whether any of the eight bytes in `word` is a value byte (from '0' up).
// Adding 127 - 47 to a byte below 128 sets its top bit exactly when it is
// above 47; a byte from 128 up has the bit already (a carry it passes on can
// only mark a word that holds a value byte anyway).
bool holdsValueByte(std::uint64_t word)
{
    constexpr std::uint64_t kEveryByte = 0x0101010101010101u;
    constexpr std::uint64_t kTopBits = 0x8080808080808080u;
    return (((word + kEveryByte * (127 - 47)) | word) & kTopBits) != 0;
}

// Takes the next bytes of the file; a whole byte-order mark at its start is
// dropped. Runs without values (a large file of zero bytes) are passed over
// a word at a time.
void takeBytes(const unsigned char* bytes, std::size_t count, LevelReading& reading)
{
    std::size_t next = 0;
    while (!reading.pastStart && next < count) {
        if (bytes[next] != kByteOrderMark[reading.markBytes]) {
            endStartWithoutMark(reading);
        } else {
            ++next;
            reading.pastStart = ++reading.markBytes == 3;
        }
    }
    while (next < count && reading.cellIndex < kCellCount) {
        std::uint64_t word;
        if (count - next >= sizeof word) {
            std::memcpy(&word, bytes + next, sizeof word);
            if (!holdsValueByte(word)) {
                next += sizeof word;
                continue;
            }
        }
        takeByte(bytes[next++], reading);
    }
}

}  // namespace

std::string levelText(const LevelGrid* grid)
{
    std::ostringstream text;
    writeLevelCells(text, grid, kLevelLineEnd);
    return text.str();
}

void readLevelText(const std::string& text, LevelGrid& grid)
{
    LevelReading reading{grid};
    takeBytes(reinterpret_cast<const unsigned char*>(text.data()), text.size(), reading);
    if (!reading.pastStart) endStartWithoutMark(reading);
}

LevelReadResult readLevel(const std::string& path, LevelGrid& grid)
{
    // Only a regular file is read: a folder has no level in it, a pipe would
    // block the start-up and a device such as /dev/zero never runs out.
    const PathKind kind = sys::kindOfPath(path);
    if (kind != PathKind::regularFile) {
        levelStream.setstate(std::ios::failbit);  // as the failed open would
        return kind == PathKind::nothing ? LevelReadResult::missing : LevelReadResult::unreadable;
    }
    // Binary, so that no byte ends the file early on any system (in text
    // mode Windows stops at a byte 0x1A, and the save would blank the rest).
    levelStream.open(sys::streamPathOf(path), std::ios::in | std::ios::binary);
    if (!levelStream.is_open()) return LevelReadResult::unreadable;
    // In blocks: a large file opened by mistake, with few values in it, is
    // read through in moments.
    std::vector<char> block(kReadBlock);
    LevelReading reading{grid};
    while (reading.cellIndex < kCellCount) {
        levelStream.read(block.data(), static_cast<std::streamsize>(block.size()));
        const auto count = static_cast<std::size_t>(levelStream.gcount());
        if (count == 0) break;
        takeBytes(reinterpret_cast<const unsigned char*>(block.data()), count, reading);
    }
    if (!reading.pastStart) endStartWithoutMark(reading);  // a file shorter than the mark
    // A read error sets badbit; the end of the file only sets eofbit and
    // failbit.
    const bool readError = levelStream.bad();
    levelStream.close();
    return readError ? LevelReadResult::unreadable : LevelReadResult::read;
}

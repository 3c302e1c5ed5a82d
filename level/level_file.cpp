#include "level/level_file.h"

#include <cstdint>
#include <cstring>
#include <new>
#include <sstream>
#include <vector>

#include "level/cell_character.h"
#include "level/cell_type.h"
#include "level/file_contents.h"
#include "level/file_replace.h"
#include "level/file_system.h"
#include "level/kept_copies.h"

std::fstream levelStream;

namespace {

constexpr int kCellCount = kGridColumns * kGridRows;
constexpr unsigned char kByteOrderMark[3] = {0xEF, 0xBB, 0xBF};
constexpr std::size_t kReadBlock = 64 * 1024;

// Writes 14 lines of 16 values; a null grid means the blank level.
void writeCells(std::ostream& out, const LevelGrid* grid, const char* lineEnd)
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

// Writes the grid into the file a replacement prepared, then finishes it.
bool writeReplacement(FileReplacement& replacement, const LevelGrid* grid)
{
    // Text mode: each line ends as the system's text files do (CR LF on
    // Windows), which is what kLevelLineEnd says.
    levelStream.open(streamPathOf(replacement.streamPath), std::ios::out | std::ios::trunc);
    if (levelStream.is_open()) writeCells(levelStream, grid, "\n");
    levelStream.close();
    const bool stored = finishFileReplacement(replacement, !levelStream.fail());
    if (!stored) levelStream.setstate(std::ios::failbit);
    return stored;
}

// Every save goes through a replacement so that a failure part-way never
// leaves a damaged level where the old one was.
bool writeLevelFile(const std::string& path, const LevelGrid* grid, LevelSave* save)
{
    if (save != nullptr) {
        save->keptCopyPath.clear();
        save->olderKeptCopyPath.clear();
        save->oldContentsCopyPath.clear();
    }
    FileReplacement replacement;
    if (!beginFileReplacement(path, replacement)) {
        levelStream.setstate(std::ios::failbit);
        return false;
    }
    if (!keepWhatTheSaveReplaces(replacement, save)) {
        finishFileReplacement(replacement, false);
        levelStream.setstate(std::ios::failbit);
        return false;
    }
    return writeReplacement(replacement, grid);
}

// A save that runs out of memory part-way fails as a whole: every
// replacement it had begun has thrown its file away on the way out, and the
// stream is closed for the next file.
template <typename Write>
auto failingOnExhaustion(Write write, decltype(write()) failure)
{
    try {
        return write();
    } catch (const std::bad_alloc&) {
        levelStream.close();
        levelStream.setstate(std::ios::failbit);
        return failure;
    }
}

NewFileResult resultOfNewFile(bool written, const FileReplacement& replacement)
{
    if (written) return NewFileResult::written;
    return replacement.nameTaken ? NewFileResult::nameTaken : NewFileResult::failed;
}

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
    writeCells(text, grid, kLevelLineEnd);
    return text.str();
}

bool writeBlankLevel(const std::string& path, LevelSave* save)
{
    return failingOnExhaustion([&] { return writeLevelFile(path, nullptr, save); }, false);
}

bool writeLevel(const std::string& path, const LevelGrid& grid, LevelSave* save)
{
    return failingOnExhaustion([&] { return writeLevelFile(path, &grid, save); }, false);
}

NewFileResult writeLevelAsNewFile(const std::string& path, const LevelGrid& grid)
{
    return failingOnExhaustion(
        [&] {
            FileReplacement replacement;
            const bool written = beginFileReplacement(path, replacement, ReplacedFile::newFile) &&
                                 writeReplacement(replacement, &grid);
            return resultOfNewFile(written, replacement);
        },
        NewFileResult::failed);
}

NewFileResult writeCopyAsNewFile(const std::string& path, std::istream& contents)
{
    return failingOnExhaustion(
        [&] {
            FileReplacement replacement;
            const bool written = beginFileReplacement(path, replacement, ReplacedFile::newFile) &&
                                 writeCopy(replacement, contents);
            return resultOfNewFile(written, replacement);
        },
        NewFileResult::failed);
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
    // Binary, so that no byte ends the file early on any system (in text
    // mode Windows stops at a byte 0x1A, and the save would blank the rest).
    levelStream.open(streamPathOf(path), std::ios::in | std::ios::binary);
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

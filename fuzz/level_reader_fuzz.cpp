// Feeds arbitrary bytes, as a level file on disk, through the editor's own
// reader, and checks the grid against a plain model of the format: the first
// 224 bytes from '0' up fill the cells in reading order (after a leading
// byte-order mark), every other cell keeps its type. Then checks that a save
// is in the editor's own form, each value the byte it was read from, that
// the grid survives a reopen, and that a second save is identical.
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "save/level_save.h"

namespace {

constexpr int kCells = kGridColumns * kGridRows;
constexpr int kKeptMark = -1000;  // a type no file can give: marks a cell not read

std::string& scratchFolderPath()
{
    static std::string path;
    return path;
}

// A run that ends normally leaves no scratch folder behind (the corpus is
// replayed on every test run); one that ends on a failed check keeps it.
void removeScratchFolder()
{
    std::error_code error;
    std::filesystem::remove_all(scratchFolderPath(), error);
}

std::string scratchFolder()
{
    std::string& folder = scratchFolderPath();
    if (folder.empty()) {
        const char* base = access("/dev/shm", W_OK) == 0 ? "/dev/shm" : "/tmp";
        std::string pattern = std::string(base) + "/level-fuzz-XXXXXX";
        if (mkdtemp(pattern.data()) == nullptr) std::abort();
        folder = pattern;
        std::atexit(removeScratchFolder);
    }
    return folder;
}

void writeBytes(const std::string& path, const std::uint8_t* data, std::size_t size)
{
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
}

std::string fileBytes(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
}

Tile& cell(LevelGrid& grid, int index)
{
    return cellAt(grid, index % kGridColumns, index / kGridColumns);
}

void check(bool condition, const char* what)
{
    if (condition) return;
    std::fprintf(stderr, "level reader fuzz: %s\n", what);
    std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string input = scratchFolder() + "/input.lvl";
    const std::string saved = scratchFolder() + "/saved.lvl";
    writeBytes(input, data, size);

    LevelGrid grid;
    initialiseGeometry(grid);
    for (int i = 0; i < kCells; ++i) cell(grid, i).type = kKeptMark - i;
    check(readLevel(input, grid) == LevelReadResult::read, "a file of bytes is readable");

    std::size_t at = size >= 3 && data[0] == 0xEF && data[1] == 0xBB && data[2] == 0xBF ? 3 : 0;
    int filled = 0;
    for (; at < size && filled < kCells; ++at) {
        if (data[at] < '0') continue;
        check(cell(grid, filled).type == data[at] - '0', "each value byte sets its cell");
        ++filled;
    }
    for (int i = filled; i < kCells; ++i) {
        check(cell(grid, i).type == kKeptMark - i, "a cell not read keeps its type");
    }
    for (int i = 0; i < kCells; ++i) {
        if (i >= filled) cell(grid, i).type = 0;
        check(cell(grid, i).x == 16 * (i % 16) && cell(grid, i).y == 16 * (i / 16),
              "geometry kept");
    }

    check(writeLevel(saved, grid), "the grid is saved");
    const std::string firstSave = fileBytes(saved);
    std::string form;
    for (int i = 0; i < kCells; ++i) {
        form += static_cast<char>(cell(grid, i).type + '0');
        form += i % kGridColumns == kGridColumns - 1 ? '\n' : ',';
    }
    check(firstSave == form, "a save is 14 lines of 16 values, each the byte it was read from");
    LevelGrid reread;
    initialiseGeometry(reread);
    check(readLevel(saved, reread) == LevelReadResult::read, "the saved level is readable");
    for (int i = 0; i < kCells; ++i) {
        check(cell(reread, i).type == cell(grid, i).type, "the grid survives a save and a reopen");
    }
    check(writeLevel(saved, reread), "the grid is saved again");
    check(fileBytes(saved) == firstSave, "a second save is byte for byte the first");
    return 0;
}

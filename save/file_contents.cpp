#include "save/file_contents.h"

#include <algorithm>
#include <vector>

#include "level/level_file.h"

namespace {

// Large enough that a file of gigabytes takes a few thousand reads, small
// enough to sit in the cache.
constexpr std::size_t kBlockSize = 1 << 20;

// Set aside for the whole run, not taken when a save needs them: a save at
// quit must work when memory has run out. Saves take turns, and a copy or a
// comparison is never nested in another.
char firstBlock[kBlockSize];
char secondBlock[kBlockSize];

// Reads up to `size` bytes into `block`; the count read, 0 at the end or
// on an error.
std::size_t readBlock(std::istream& in, char* block, std::size_t size)
{
    in.read(block, static_cast<std::streamsize>(size));
    return static_cast<std::size_t>(in.gcount());
}

void rewind(std::istream& in)
{
    in.clear();
    in.seekg(0);
}

}  // namespace

bool holdsExactly(std::istream& in, const std::string& expected)
{
    // Never more than one byte past what is expected: that byte alone shows
    // the file grew.
    std::vector<char> block(expected.size() + 1);
    const std::size_t count = readBlock(in, block.data(), block.size());
    return !in.bad() && count == expected.size() &&
           expected.compare(0, count, block.data(), count) == 0;
}

bool sameContents(std::istream& first, std::istream& second)
{
    rewind(first);
    rewind(second);
    for (;;) {
        const std::size_t count = readBlock(first, firstBlock, kBlockSize);
        if (readBlock(second, secondBlock, kBlockSize) != count || first.bad() || second.bad()) {
            return false;
        }
        if (count == 0) return true;
        if (!std::equal(firstBlock, firstBlock + count, secondBlock)) return false;
    }
}

bool copyContents(std::istream& from, std::ostream& to)
{
    rewind(from);
    while (const std::size_t count = readBlock(from, firstBlock, kBlockSize)) {
        if (!to.write(firstBlock, static_cast<std::streamsize>(count))) return false;
    }
    return !from.bad() && to.flush().good();
}

FileResult writeCopy(SaveFile& file, std::istream& contents)
{
    file.write(levelStream, std::ios::binary,
               [&](std::ostream& out) { return copyContents(contents, out); });
    return file.commit();
}

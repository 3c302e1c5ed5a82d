#include "level/file_contents.h"

#include <algorithm>
#include <vector>

#include "level/file_system.h"
#include "level/level_file.h"

namespace {

// Large enough that a file of gigabytes takes a few thousand reads, small
// enough to sit in the cache.
constexpr std::size_t kBlockSize = 1 << 20;

// Reads up to a block; the count read, 0 at the end or on an error.
std::size_t readBlock(std::istream& in, std::vector<char>& block)
{
    in.read(block.data(), static_cast<std::streamsize>(block.size()));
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
    const std::size_t count = readBlock(in, block);
    return !in.bad() && count == expected.size() &&
           expected.compare(0, count, block.data(), count) == 0;
}

bool sameContents(std::istream& first, std::istream& second)
{
    rewind(first);
    rewind(second);
    std::vector<char> firstBlock(kBlockSize), secondBlock(kBlockSize);
    for (;;) {
        const std::size_t count = readBlock(first, firstBlock);
        if (readBlock(second, secondBlock) != count || first.bad() || second.bad()) return false;
        if (count == 0) return true;
        if (!std::equal(firstBlock.begin(), firstBlock.begin() + static_cast<long>(count),
                        secondBlock.begin())) {
            return false;
        }
    }
}

bool copyContents(std::istream& from, std::ostream& to)
{
    rewind(from);
    std::vector<char> block(kBlockSize);
    while (const std::size_t count = readBlock(from, block)) {
        if (!to.write(block.data(), static_cast<std::streamsize>(count))) return false;
    }
    return !from.bad() && to.flush().good();
}

bool writeCopy(FileReplacement& replacement, std::istream& contents)
{
    levelStream.open(streamPathOf(replacement.streamPath),
                     std::ios::out | std::ios::trunc | std::ios::binary);
    const bool copied = levelStream.is_open() && copyContents(contents, levelStream);
    levelStream.close();
    const bool stored = finishFileReplacement(replacement, copied && !levelStream.fail());
    if (!stored) levelStream.setstate(std::ios::failbit);
    return stored;
}

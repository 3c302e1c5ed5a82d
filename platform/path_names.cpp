/*
 * Splits and joins paths by looking for the last separator, and builds temporary names as a prefix
 * plus a random suffix. The prefix depends only on the target's name, so a later save can find
 * leftovers by it. The functions keep no state between calls.
 */
#include "platform/path_names.h"

#include <cstdint>
#include <cstdio>
#include <random>

#include "platform/files.h"

namespace {

constexpr const char* kTemporaryMark = ".save-";

bool isUtf8Continuation(char byte)
{
    return (static_cast<unsigned char>(byte) & 0xC0) == 0x80;
}

}  // namespace

// FNV-1a.
std::string nameTag(const std::string& name)
{
    std::uint32_t hash = 2166136261u;
    for (const char byte : name) {
        // Without the cast, bytes above 127 would sign-extend where char is signed and change the
        // tag.
        hash = (hash ^ static_cast<unsigned char>(byte)) * 16777619u;
    }
    char tag[9];
    std::snprintf(tag, sizeof tag, "%08x", static_cast<unsigned>(hash));
    return tag;
}

std::string folderOf(const std::string& path)
{
    const std::string::size_type slash = path.find_last_of(sys::kFolderSeparators);
    if (slash == std::string::npos) return ".";
    // The root keeps its separator: "/a" gives "/", not an empty path.
    if (slash == 0) return path.substr(0, 1);
    return path.substr(0, slash);
}

std::string fileNameOf(const std::string& path)
{
    const std::string::size_type slash = path.find_last_of(sys::kFolderSeparators);
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

std::string pathInFolder(const std::string& folder, const std::string& name)
{
    return folder + sys::kFolderSeparators[0] + name;
}

std::string shortenedName(const std::string& text, std::size_t bytes)
{
    if (text.size() <= bytes) return text;
    // text[end] is the first byte dropped; if it continues a character, the cut moves back to that
    // character's start.
    std::size_t end = bytes;
    while (end > 0 && isUtf8Continuation(text[end])) --end;
    return text.substr(0, end);
}

std::string temporaryFilePrefix(const std::string& fileName)
{
    const std::string mark = kTemporaryMark;
    // 255 - 1 - 6 - 6 leaves 242 bytes; a longer name is cut to 233, making room for the 9-byte
    // tag.
    const std::size_t room = kMaxFileName - 1 - mark.size() - kTemporarySuffixLength;
    if (fileName.size() <= room) return "." + fileName + mark;
    const std::string tag = "~" + nameTag(fileName);
    return "." + shortenedName(fileName, room - tag.size()) + tag + mark;
}

std::string randomTemporarySuffix()
{
    static const char kLetters[] = "abcdefghijklmnopqrstuvwxyz0123456789";
    // Drawn from the system each time, not from a generator seeded once: a
    // process forked from one that has drawn already would draw the same
    // names as its parent and its siblings.
    std::random_device random;
    // Both bounds are inclusive, and sizeof counts the closing null: 37 - 2 = 35, the last
    // character's index.
    std::uniform_int_distribution<std::size_t> pick(0, sizeof kLetters - 2);
    std::string suffix;
    for (std::size_t i = 0; i < kTemporarySuffixLength; ++i) suffix += kLetters[pick(random)];
    return suffix;
}

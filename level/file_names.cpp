/*
 * Builds and splits paths and file names as plain strings, without touching the disk. A temporary
 * file's name is temporaryFilePrefix followed by randomTemporarySuffix; the prefix depends on the
 * target's name alone, so a later save can find leftovers by it. Names that would pass
 * kMaxFileName bytes are cut by shortenedName, and temporary and earlier-contents names then gain
 * a hash of the whole name.
 */
#include "level/file_names.h"

#include <cstdint>
#include <cstdio>
#include <random>

namespace {

constexpr const char* kTemporaryMark = ".save-";

bool isUtf8Continuation(char byte)
{
    return (static_cast<unsigned char>(byte) & 0xC0) == 0x80;
}

// A short, stable tag of a whole name (FNV-1a), so that names cut to the
// same beginning still get different temporary files.
std::string nameTag(const std::string& name)
{
    std::uint32_t hash = 2166136261u;
    for (const char byte : name) {
        hash = (hash ^ static_cast<unsigned char>(byte)) * 16777619u;
    }
    // Eight hex digits and the terminating zero.
    char tag[9];
    std::snprintf(tag, sizeof tag, "%08x", static_cast<unsigned>(hash));
    return tag;
}

}  // namespace

std::string folderOf(const std::string& path)
{
    const std::string::size_type slash = path.find_last_of(kFolderSeparators);
    if (slash == std::string::npos) return ".";
    // For "/a" the separator itself is the folder; cutting before it would leave an empty string.
    if (slash == 0) return path.substr(0, 1);
    return path.substr(0, slash);
}

std::string fileNameOf(const std::string& path)
{
    const std::string::size_type slash = path.find_last_of(kFolderSeparators);
    // A path ending in a separator gives an empty name, which beginFileReplacement refuses.
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

std::string pathInFolder(const std::string& folder, const std::string& name)
{
    return folder + kFolderSeparators[0] + name;
}

std::string shortenedName(const std::string& text, std::size_t bytes)
{
    if (text.size() <= bytes) return text;
    // text[end] is the first byte dropped; while it continues a character, the cut moves back.
    // "aé" (3 bytes) cut to 2 gives "a".
    std::size_t end = bytes;
    while (end > 0 && isUtf8Continuation(text[end])) --end;
    return text.substr(0, end);
}

std::string temporaryFilePrefix(const std::string& fileName)
{
    const std::string mark = kTemporaryMark;
    // The 1 is for the leading dot.
    const std::size_t room = kMaxFileName - 1 - mark.size() - kTemporarySuffixLength;
    if (fileName.size() <= room) return "." + fileName + mark;
    const std::string tag = "~" + nameTag(fileName);
    return "." + shortenedName(fileName, room - tag.size()) + tag + mark;
}

std::string randomTemporarySuffix()
{
    static const char kLetters[] = "abcdefghijklmnopqrstuvwxyz0123456789";
    static std::mt19937 random{std::random_device{}()};
    // Both bounds are inclusive and sizeof counts the terminating zero: 37 - 2 = 35, the last
    // character's index.
    std::uniform_int_distribution<std::size_t> pick(0, sizeof kLetters - 2);
    std::string suffix;
    for (std::size_t i = 0; i < kTemporarySuffixLength; ++i) suffix += kLetters[pick(random)];
    return suffix;
}

std::string earlierContentsName(const std::string& fileName)
{
    if (fileName.size() < kMaxFileName) return fileName + "~";
    const std::string tag = "~" + nameTag(fileName) + "~";
    return shortenedName(fileName, kMaxFileName - tag.size()) + tag;
}

std::string recoveryFileName(const std::string& levelFileName, const std::tm& time, int attempt)
{
    // The extension stays last, so the copy opens like any level.
    const std::string::size_type dot = levelFileName.rfind('.');
    // A name whose only dot comes first, such as ".level", counts as all stem.
    const bool hasExtension = dot != std::string::npos && dot > 0;
    const std::string stem = hasExtension ? levelFileName.substr(0, dot) : levelFileName;
    const std::string extension = hasExtension ? levelFileName.substr(dot) : "";
    char stamp[48];
    std::snprintf(stamp, sizeof stamp, ".%04d-%02d-%02d-%02d%02d%02d", time.tm_year + 1900,
                  time.tm_mon + 1, time.tm_mday, time.tm_hour, time.tm_min, time.tm_sec);
    std::string mark = stamp;
    if (attempt > 1) mark += "-" + std::to_string(attempt);
    // Only what the stamp and the extension, itself held to 32 bytes, leave over goes to the stem.
    const std::size_t room = kMaxFileName - mark.size() - shortenedName(extension, 32).size();
    return shortenedName(stem, room) + mark + shortenedName(extension, 32);
}

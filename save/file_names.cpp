/*
 * Builds the names of backups, recovery copies and working copies from a level's file name, and
 * recognises working copies again. Each builder works out its fixed parts first and shortens only
 * the level's part to the room left under kMaxFileName. Working copies take three steps: the
 * identity tag goes into a prefix, the prefix into a full name, and the same prefix later picks
 * those names out. Nothing here touches the disk or keeps state.
 */
#include "save/file_names.h"

#include <cstdint>
#include <cstdio>

namespace {

constexpr const char* kWorkingCopyMark = ".unsaved-";
constexpr const char* kWorkingCopyExtension = ".lvl";

// The name without its extension, if it has one (a leading dot starts no
// extension).
std::string stemOf(const std::string& fileName)
{
    const std::string::size_type dot = fileName.rfind('.');
    return dot != std::string::npos && dot > 0 ? fileName.substr(0, dot) : fileName;
}

// The level's name with the date and time, and `tag`, before its extension,
// so that the copy opens like any level; cut to fit a file name.
std::string datedFileName(const std::string& levelFileName, const std::tm& time,
                          const std::string& tag)
{
    const std::string::size_type dot = levelFileName.rfind('.');
    const bool hasExtension = dot != std::string::npos && dot > 0;
    const std::string stem = hasExtension ? levelFileName.substr(0, dot) : levelFileName;
    // Capped so that a name that is nearly all extension still leaves room for the stem and the
    // date.
    const std::string extension = shortenedName(hasExtension ? levelFileName.substr(dot) : "", 32);
    char stamp[48];
    std::snprintf(stamp, sizeof stamp, ".%04d-%02d-%02d-%02d%02d%02d", time.tm_year + 1900,
                  time.tm_mon + 1, time.tm_mday, time.tm_hour, time.tm_min, time.tm_sec);
    const std::string mark = stamp + tag;
    return shortenedName(stem, kMaxFileName - mark.size() - extension.size()) + mark + extension;
}

}  // namespace

std::string backupName(const std::string& fileName)
{
    // Strictly less, since the "~" takes one byte more.
    if (fileName.size() < kMaxFileName) return fileName + "~";
    const std::string tag = "~" + nameTag(fileName) + "~";
    return shortenedName(fileName, kMaxFileName - tag.size()) + tag;
}

std::string recoveryFileName(const std::string& levelFileName, const std::tm& time, int attempt)
{
    // Attempt 1 adds nothing, attempt 2 adds "-2".
    return datedFileName(levelFileName, time, attempt > 1 ? "-" + std::to_string(attempt) : "");
}

std::string uniqueRecoveryFileName(const std::string& levelFileName, const std::tm& time,
                                   const std::string& randomPart)
{
    return datedFileName(levelFileName, time, "-" + randomPart);
}

std::string levelIdentityTag(const std::string& identity)
{
    // Written out rather than left to std::hash, whose values may differ between runs: a later run
    // must get the same tag to find earlier copies.
    std::uint64_t hash = 14695981039346656037u;
    for (const char byte : identity) {
        // The cast gives bytes above 0x7F one value whether char is signed or not; the product
        // wraps modulo 2^64.
        hash = (hash ^ static_cast<unsigned char>(byte)) * 1099511628211u;
    }
    char tag[17];
    std::snprintf(tag, sizeof tag, "%016llx", static_cast<unsigned long long>(hash));
    return tag;
}

std::string workingCopyNamePrefix(const std::string& levelFileName, const std::string& identityTag)
{
    const std::string mark = kWorkingCopyMark + identityTag + "-";
    // Room for the random part and extension is set aside here, because workingCopyFileName
    // appends them without shortening.
    const std::size_t room = kMaxFileName - mark.size() - kTemporarySuffixLength -
                             std::string(kWorkingCopyExtension).size();
    return shortenedName(stemOf(levelFileName), room) + mark;
}

std::string workingCopyFileName(const std::string& prefix, const std::string& randomPart)
{
    return prefix + randomPart + kWorkingCopyExtension;
}

bool isWorkingCopyName(const std::string& name, const std::string& prefix)
{
    const std::string extension = kWorkingCopyExtension;
    // The length comes first: it keeps the subtraction below from wrapping on short names.
    return name.size() == prefix.size() + kTemporarySuffixLength + extension.size() &&
           name.compare(0, prefix.size(), prefix) == 0 &&
           name.compare(name.size() - extension.size(), extension.size(), extension) == 0;
}

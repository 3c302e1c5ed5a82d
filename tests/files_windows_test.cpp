// How Windows names a level (run under Wine): the long form of a path given
// by short (8.3) names, and the one identity every spelling of a level has,
// there or not; and how a file of the editor's own is emptied.
#include <gtest/gtest.h>
#include <windows.h>

#include <string>

#include "platform/files.h"
#include "platform/windows/windows_path.h"
#include "temp_folder.h"

namespace {

// A full path as a user gives it, without the long-path prefix (under
// Wine, short names in a prefixed path stay short).
std::string fullPathOf(const std::string& path)
{
    return utf8FromWide(extendedPath(path).substr(4));
}

// The short (8.3) form of an existing path, as Windows makes it.
std::string shortPathOf(const std::string& path)
{
    const std::wstring wide = wideFromUtf8(fullPathOf(path));
    std::wstring shortPath(32768, L'\0');
    const DWORD length =
        GetShortPathNameW(wide.c_str(), shortPath.data(), static_cast<DWORD>(shortPath.size()));
    if (length == 0 || length >= shortPath.size()) return std::string();
    shortPath.resize(length);
    return utf8FromWide(shortPath);
}

// A level in a folder, both named too long for 8.3, so that each has a short
// name of its own.
struct LongNamedLevel {
    TempFolder folder;
    std::string levelFolder = folder.file("Long Folder Name");
    std::string level = levelFolder + "\\Long Level Name.lvl";
    LongNamedLevel()
    {
        makeFolder(levelFolder);
        writeFile(level, "0");
    }
};

}  // namespace

// A path given by short names, the folder's and the file's, or in another
// case, is named by the long names, as the folder lists them.
TEST(WindowsLevelNames, ShortNamesAndOtherCasesAreMadeTheLongNamesOnDisk)
{
    const LongNamedLevel named;
    const std::string shortLevel = shortPathOf(named.level);
    ASSERT_NE(shortLevel.find('~'), std::string::npos) << "no short name: " << shortLevel;
    const std::string shortFolder = shortPathOf(named.levelFolder);
    const std::string longFolder = fullPathOf(named.levelFolder);
    const struct {
        const char* name;
        std::string given;
    } cases[] = {
        {"both short", shortLevel},
        {"a short folder", shortFolder + "\\Long Level Name.lvl"},
        {"a short file", longFolder + shortLevel.substr(shortLevel.find_last_of('\\'))},
        {"another case", longFolder + "\\LONG level NAME.LVL"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(sys::pathWithLongNames(c.given), longFolder + "\\Long Level Name.lvl")
            << c.name << ": " << c.given;
    }
}

// Every spelling of a level has one identity, and keeps it once the level is
// gone (a killed editor's work is found under it either way).
TEST(WindowsLevelNames, EverySpellingOfALevelHasOneIdentityThereOrNot)
{
    const LongNamedLevel named;
    const std::string shortLevel = shortPathOf(named.level);
    const std::string identity = sys::levelIdentity(named.level);
    ASSERT_FALSE(identity.empty());
    const std::string spellings[] = {shortLevel, named.levelFolder + "\\LONG LEVEL NAME.LVL",
                                     named.levelFolder + "/long level name.lvl"};
    for (const std::string& spelling : spellings) {
        EXPECT_EQ(sys::levelIdentity(spelling), identity) << spelling;
    }
    ASSERT_TRUE(DeleteFileW(extendedPath(named.level).c_str()));
    EXPECT_EQ(sys::levelIdentity(named.level), identity) << "once the level is gone";
    EXPECT_EQ(sys::levelIdentity(named.levelFolder + "\\long level name.LVL"), identity)
        << "once the level is gone, in another case";
}

// A version the editor can't remove is emptied in place, which no later run
// takes for work; a path with nothing at it, or a folder, is left as it is.
TEST(WindowsOwnFiles, AFileIsEmptiedAndNothingElseIsTouched)
{
    TempFolder folder;
    const std::string version = folder.file("version");
    writeFile(version, "0,1,2,3\r\n");
    sys::emptyFile(version);
    EXPECT_TRUE(fileExists(version));
    EXPECT_EQ(readFile(version), "");

    sys::emptyFile(folder.file("none"));
    EXPECT_FALSE(fileExists(folder.file("none")));
    makeFolder(folder.file("folder"));
    sys::emptyFile(folder.file("folder"));
    EXPECT_NE(attributesOf(folder.file("folder")) & FILE_ATTRIBUTE_DIRECTORY, 0u);
}

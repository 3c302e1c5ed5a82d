// Where the sprites are found: the program's folder from its path, the
// folders tried in order, and the one chosen, as tables.
#include "rules/data_folder.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

namespace {

// One path and the folder expected from it. The separators come with the case and not from the
// system the test runs on, so Windows paths are checked on any system.
struct ProgramFolderCase {
    const char* path;
    // Each character here separates on its own: with "\\/", either slash can be the last
    // separator.
    const char* separators;
    const char* folder;
};

TEST(DataFolder, TheProgramsFolderIsItsPathUpToTheLastSeparator)
{
    // A program directly in the root gives "/", not an empty folder: empty means that the path
    // holds no separator, so the program's place isn't known.
    const ProgramFolderCase cases[] = {
        {"/usr/bin/gorvane-editor", "/", "/usr/bin"},
        {"/home/me/gorvane/build/gorvane-editor", "/", "/home/me/gorvane/build"},
        {"/gorvane-editor", "/", "/"},
        {"gorvane-editor", "/", ""},
        {"", "/", ""},
        {"/a\\b/gorvane-editor", "/", "/a\\b"},  // a backslash is part of a POSIX name
        {"C:\\Games\\gorvane-editor\\gorvane-editor.exe", "\\/", "C:\\Games\\gorvane-editor"},
        {"C:/Games/gorvane-editor.exe", "\\/", "C:/Games"},
        {"\\\\?\\C:\\a\\gorvane-editor.exe", "\\/", "\\\\?\\C:\\a"},
    };
    for (const ProgramFolderCase& c : cases) {
        EXPECT_EQ(folderOfProgram(c.path, c.separators), c.folder) << c.path;
    }
}

struct CandidatesCase {
    const char* programFolder;
    // Relative to the program's folder; if empty, the list ends with the folder above the
    // program's.
    const char* installedData;
    std::vector<std::string> candidates;
};

TEST(DataFolder, TheWorkingFolderComesFirstThenTheProgramsThenTheInstalledData)
{
    // Parts are joined as text and ".." stays unresolved. A slash goes between them only where the
    // folder doesn't end in a separator already: "/usr/bin" gives "/usr/bin/..", but "C:\\" gives
    // "C:\\..". The order counts, since whole vectors are compared.
    const CandidatesCase cases[] = {
        {"/usr/bin",
         "../share/gorvane-editor",
         {"", "/usr/bin", "/usr/bin/..", "/usr/bin/../share/gorvane-editor"}},
        {"/", "../share/gorvane-editor", {"", "/", "/..", "/../share/gorvane-editor"}},
        {"C:\\Games\\gorvane-editor",
         "../share/gorvane-editor",
         {"", "C:\\Games\\gorvane-editor", "C:\\Games\\gorvane-editor/..",
          "C:\\Games\\gorvane-editor/../share/gorvane-editor"}},
        {"C:\\", "data", {"", "C:\\", "C:\\..", "C:\\data"}},
        {"/opt/g/bin", "", {"", "/opt/g/bin", "/opt/g/bin/.."}},
        {"", "../share/gorvane-editor", {""}},  // the program's place unknown
    };
    for (const CandidatesCase& c : cases) {
        EXPECT_EQ(dataFolderCandidates(c.programFolder, c.installedData), c.candidates)
            << c.programFolder;
    }
}

struct ChoiceCase {
    const char* name;
    std::set<std::string> folders;  // the sprites folders that exist
    const char* chosen;
};

TEST(DataFolder, TheFirstCandidateWithASpritesFolderIsChosen)
{
    const std::vector<std::string> candidates =
        dataFolderCandidates("/opt/g/bin", "../share/gorvane-editor");
    // Spelled with its "..", as the candidates are. It has to outlive the table, where one case's
    // `chosen` points into this string.
    const std::string installed = "/opt/g/bin/../share/gorvane-editor/sprites";
    const ChoiceCase cases[] = {
        {"the working folder's", {"sprites"}, "sprites"},
        {"the working folder's, before any other",
         {"sprites", "/opt/g/bin/sprites", installed},
         "sprites"},
        {"beside the program (the Windows zip)",
         {"/opt/g/bin/sprites", installed},
         "/opt/g/bin/sprites"},
        {"above the program (a build folder in the source tree)",
         {"/opt/g/bin/../sprites", installed},
         "/opt/g/bin/../sprites"},
        {"the installed data", {installed}, installed.c_str()},
        {"none: the working folder's, where it is missing", {}, "sprites"},
        {"a folder of another name counts for nothing", {"/opt/g/bin/sprites2"}, "sprites"},
    };
    for (const ChoiceCase& c : cases) {
        // The case's set stands in for the disk. It matches whole strings, so a folder counts only
        // if spelled just as the candidate's sprites folder is.
        const auto exists = [&](const std::string& folder) { return c.folders.count(folder) > 0; };
        EXPECT_EQ(chooseSpritesFolder(candidates, exists), c.chosen) << c.name;
    }
}

TEST(DataFolder, TheSpritesFolderIsNamedInsideItsDataFolder)
{
    // No slash is put before the name here: "/sprites" would lead to the root and not to the
    // working folder.
    EXPECT_EQ(spritesFolderIn(""), "sprites");
    EXPECT_EQ(spritesFolderIn("/usr/share/gorvane-editor"), "/usr/share/gorvane-editor/sprites");
    EXPECT_EQ(spritesFolderIn("C:\\"), "C:\\sprites");
    EXPECT_EQ(spritesFolderIn("/"), "/sprites");
}

}  // namespace

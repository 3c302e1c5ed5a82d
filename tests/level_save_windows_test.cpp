// Saving the user's work on Windows (run under Wine): paths split at both
// slashes, backups (NAME~) that keep the level's attributes, and recovery copies
// in %LOCALAPPDATA%\gorvane-editor when a level can't be saved.
#include <gtest/gtest.h>
#include <windows.h>

#include <string>

#include "platform/windows/windows_path.h"
#include "save/file_names.h"
#include "save/level_save.h"
#include "save/recovery_copy.h"
#include "temp_folder.h"
#include "test_levels.h"

namespace {

// Points %LOCALAPPDATA% at a folder of the test's own while it lives.
struct LocalAppData {
    TempFolder folder;
    std::wstring previous;
    LocalAppData()
    {
        wchar_t value[32768];
        const DWORD length = GetEnvironmentVariableW(L"LOCALAPPDATA", value, 32768);
        previous.assign(value, length);
        SetEnvironmentVariableW(L"LOCALAPPDATA", wideFromUtf8(folder.path).c_str());
    }
    ~LocalAppData() { SetEnvironmentVariableW(L"LOCALAPPDATA", previous.c_str()); }
};

}  // namespace

TEST(WindowsPaths, BothSlashesSeparateFolders)
{
    const struct {
        const char* path;
        const char* folder;
        const char* name;
    } cases[] = {
        {"levels\\a.lvl", "levels", "a.lvl"},
        {"levels/sub\\a.lvl", "levels/sub", "a.lvl"},
        {"levels\\sub/a.lvl", "levels\\sub", "a.lvl"},
        {"C:\\a.lvl", "C:", "a.lvl"},
        {"\\a.lvl", "\\", "a.lvl"},
        {"a.lvl", ".", "a.lvl"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(folderOf(c.path), c.folder) << c.path;
        EXPECT_EQ(fileNameOf(c.path), c.name) << c.path;
    }
    EXPECT_EQ(pathInFolder("levels", "a.lvl~"), "levels\\a.lvl~");
}

TEST(WindowsBackup, AFileInAnotherFormIsKeptWithItsAttributes)
{
    TempFolder folder;
    const std::string path = folder.file("level.lvl");
    const std::string notes = "# My notes\r\nNot a level at all.\r\n";
    writeFile(path, notes);
    ASSERT_TRUE(SetFileAttributesW(extendedPath(path).c_str(), FILE_ATTRIBUTE_HIDDEN));
    LevelGrid grid = gridOfType(0);
    LevelSave save;
    ASSERT_EQ(readLevel(path, grid), LevelReadResult::read);
    save.expected = {true, levelText(&grid)};

    ASSERT_TRUE(writeLevel(path, grid, &save));
    EXPECT_EQ(save.kept.backupPath, folder.path + "\\level.lvl~");
    EXPECT_EQ(readFile(save.kept.backupPath), notes);
    EXPECT_NE(attributesOf(save.kept.backupPath) & FILE_ATTRIBUTE_HIDDEN, 0u);
    EXPECT_EQ(readFile(path), levelText(&grid));
    EXPECT_NE(attributesOf(path) & FILE_ATTRIBUTE_HIDDEN, 0u);
}

// A level that can't be replaced (here, read-only) leaves the work in a new
// copy under %LOCALAPPDATA%\gorvane-editor, never over an earlier one.
TEST(WindowsRecoveryCopy, GoesToLocalAppData)
{
    LocalAppData localAppData;
    TempFolder folder;
    const std::string path = folder.file("locked.lvl");
    writeFile(path, levelOfType(1));
    ASSERT_TRUE(SetFileAttributesW(extendedPath(path).c_str(), FILE_ATTRIBUTE_READONLY));
    const LevelGrid grid = gridOfType(4);
    EXPECT_FALSE(writeLevel(path, grid));

    const std::string first = writeRecoveryCopy(path, grid);
    const std::string second = writeRecoveryCopy(path, grid);
    const std::string copies = localAppData.folder.path + "\\gorvane-editor";
    EXPECT_EQ(first.rfind(copies + "\\locked.", 0), 0u) << first;
    EXPECT_EQ(second.rfind(copies + "\\locked.", 0), 0u) << second;
    EXPECT_NE(first, second);
    EXPECT_EQ(readFile(first), levelText(&grid));
    EXPECT_EQ(folderEntries(copies).size(), 2u);
    EXPECT_EQ(readFile(path), levelOfType(1));
    SetFileAttributesW(extendedPath(path).c_str(), FILE_ATTRIBUTE_NORMAL);
}

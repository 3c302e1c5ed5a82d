// Recovery copies on Windows (run under Wine) find a place while one
// exists: %LOCALAPPDATA%\gorvane-editor, then the user's temporary folder;
// names planted ahead never stop a copy; and what an earlier NAME~ held goes
// to a recovery copy before other contents replace it.
#include <gtest/gtest.h>
#include <windows.h>

#include <ctime>
#include <set>
#include <string>

#include "platform/windows/windows_path.h"
#include "save/file_names.h"
#include "save/level_save.h"
#include "save/recovery_copy.h"
#include "temp_folder.h"
#include "test_levels.h"

namespace {

// Points an environment variable at `value` while it lives.
struct WindowsSetting {
    std::wstring name;
    std::wstring previous;
    bool wasSet;
    WindowsSetting(const wchar_t* variable, const std::string& value) : name(variable)
    {
        wchar_t current[32768];
        const DWORD length = GetEnvironmentVariableW(variable, current, 32768);
        wasSet = length > 0;
        previous.assign(current, length);
        SetEnvironmentVariableW(variable, wideFromUtf8(value).c_str());
    }
    ~WindowsSetting()
    {
        SetEnvironmentVariableW(name.c_str(), wasSet ? previous.c_str() : nullptr);
    }
};

// %LOCALAPPDATA% in a folder of the test's own.
struct OwnLocalAppData {
    TempFolder folder;
    WindowsSetting setting{L"LOCALAPPDATA", folder.path};
    std::string copies() const { return folder.path + "\\gorvane-editor"; }
};

bool startsWith(const std::string& text, const std::string& start)
{
    return text.rfind(start, 0) == 0;
}

}  // namespace

// An empty file under every dated name of the coming minute: the copy
// still goes to %LOCALAPPDATA%\gorvane-editor, under a name with a random
// part.
TEST(WindowsRecoveryNames, PlantedNamesNeverStopACopy)
{
    OwnLocalAppData localAppData;
    CreateDirectoryW(extendedPath(localAppData.copies()).c_str(), nullptr);
    std::size_t planted = 0;
    const std::time_t now = std::time(nullptr);
    for (std::time_t moment = now - 2; moment <= now + 60; ++moment) {
        const std::tm time = *std::localtime(&moment);
        for (int attempt = 1; attempt <= kDatedRecoveryNames; ++attempt, ++planted) {
            writeFile(localAppData.copies() + "\\" + recoveryFileName("castle.lvl", time, attempt),
                      "");
        }
    }
    const LevelGrid grid = gridOfType(5);
    const std::string copy = writeRecoveryCopy("levels\\castle.lvl", grid);
    EXPECT_TRUE(startsWith(copy, localAppData.copies() + "\\castle.")) << copy;
    EXPECT_EQ(copy.substr(copy.size() - 4), ".lvl");
    EXPECT_EQ(readFile(copy), levelText(&grid));
    EXPECT_EQ(folderEntries(localAppData.copies()).size(), planted + 1);
}

TEST(WindowsRecoveryNames, ManyCopiesAtOnceEachGetTheirOwnFile)
{
    OwnLocalAppData localAppData;
    std::set<std::string> paths;
    for (int copy = 0; copy < 40; ++copy) {
        const LevelGrid grid = gridOfType(copy % 7);
        const std::string path = writeRecoveryCopy("castle.lvl", grid);
        ASSERT_FALSE(path.empty()) << "copy " << copy;
        EXPECT_TRUE(paths.insert(path).second) << path << " given twice";
        EXPECT_EQ(readFile(path), levelText(&grid)) << path;
    }
    EXPECT_EQ(folderEntries(localAppData.copies()).size(), 40u);
}

// A %LOCALAPPDATA% that names a file, not a folder: the copy goes to the
// user's temporary folder (here %TMP%, which Windows takes it from).
TEST(WindowsRecoveryFolders, AnUnusableLocalAppDataLeavesTheTemporaryFolder)
{
    TempFolder folder;
    writeFile(folder.file("plain"), "a file, not a folder");
    CreateDirectoryW(extendedPath(folder.file("temporary")).c_str(), nullptr);
    const WindowsSetting localAppData(L"LOCALAPPDATA", folder.path + "\\plain");
    const WindowsSetting tmp(L"TMP", folder.path + "\\temporary");
    const WindowsSetting temp(L"TEMP", folder.path + "\\temporary");
    const LevelGrid grid = gridOfType(3);
    const std::string copy = writeRecoveryCopy("castle.lvl", grid);
    EXPECT_TRUE(startsWith(copy, folder.path + "\\temporary\\castle.")) << copy;
    EXPECT_EQ(readFile(copy), levelText(&grid));
}

// levels\newLevel.lvl holds work, levels\newLevel.lvl~ older work: a start
// without a path keeps the first as NAME~ and the second as a recovery copy.
TEST(WindowsBackup, AnOlderBackupIsKeptBeforeItIsReplaced)
{
    OwnLocalAppData localAppData;
    TempFolder folder;
    const std::string level = folder.path + "\\newLevel.lvl";
    writeFile(level, "newer work");
    writeFile(level + "~", "older work");
    LevelSave save;
    save.expected = {true, levelText(nullptr)};
    ASSERT_TRUE(writeBlankLevel(level, &save));
    EXPECT_EQ(readFile(level), levelText(nullptr));
    EXPECT_EQ(readFile(level + "~"), "newer work");
    EXPECT_TRUE(
        startsWith(save.kept.recoveryCopyOfBackupPath, localAppData.copies() + "\\newLevel."))
        << save.kept.recoveryCopyOfBackupPath;
    EXPECT_EQ(readFile(save.kept.recoveryCopyOfBackupPath), "older work");
    EXPECT_EQ(folderEntries(localAppData.copies()).size(), 1u);
}

// How a save replaces the level file on Windows (run under Wine): CR LF line
// ends, the read-only attribute, kept attributes, a target held open by
// another program, Unicode and long names, and temporary files.
#include <gtest/gtest.h>
#include <windows.h>

#include <atomic>
#include <chrono>
#include <memory>
#include <set>
#include <string>
#include <thread>

#include "platform/windows/windows_path.h"
#include "save/level_save.h"
#include "save/save_file.h"
#include "temp_folder.h"
#include "test_levels.h"

namespace {

// Another program's handle on the file, with the sharing it allows others.
struct HeldOpen {
    HANDLE file;
    HeldOpen(const std::string& path, DWORD sharing)
        : file(CreateFileW(extendedPath(path).c_str(), GENERIC_READ, sharing, nullptr,
                           OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr))
    {
    }
    ~HeldOpen() { CloseHandle(file); }
};

// The type of every cell of the level at `path` (long paths too), or -1.
int typeOfLevel(const std::string& path)
{
    LevelGrid grid = gridOfType(0);
    if (readLevel(path, grid) != LevelReadResult::read) return -1;
    return cellAt(grid, 0, 0).type;
}

}  // namespace

TEST(WindowsFileReplace, LinesEndInCarriageReturnAndLineFeed)
{
    TempFolder folder;
    ASSERT_TRUE(writeLevel(folder.file("level.lvl"), gridOfType(3)));
    EXPECT_EQ(readFile(folder.file("level.lvl")), withCrLf(levelOfType(3)));
}

TEST(WindowsFileReplace, AReadOnlyLevelIsNeverReplaced)
{
    TempFolder folder;
    const std::string path = folder.file("level.lvl");
    writeFile(path, levelOfType(1));
    ASSERT_TRUE(SetFileAttributesW(extendedPath(path).c_str(), FILE_ATTRIBUTE_READONLY));

    EXPECT_FALSE(writeLevel(path, gridOfType(2)));
    EXPECT_TRUE(levelStream.fail());
    EXPECT_EQ(readFile(path), levelOfType(1));
    EXPECT_NE(attributesOf(path) & FILE_ATTRIBUTE_READONLY, 0u);
    EXPECT_EQ(folderEntries(folder.path), std::set<std::string>{"level.lvl"});
    SetFileAttributesW(extendedPath(path).c_str(), FILE_ATTRIBUTE_NORMAL);
}

TEST(WindowsFileReplace, TheLevelsAttributesAreKept)
{
    TempFolder folder;
    const std::string path = folder.file("level.lvl");
    writeFile(path, levelOfType(1));
    const DWORD kept = FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_ARCHIVE;
    ASSERT_TRUE(SetFileAttributesW(extendedPath(path).c_str(), kept));
    ASSERT_EQ(attributesOf(path) & kept, kept) << "the file system keeps no attributes";

    ASSERT_TRUE(writeLevel(path, gridOfType(4)));
    EXPECT_EQ(readFile(path), withCrLf(levelOfType(4)));
    EXPECT_EQ(attributesOf(path) & kept, kept);
}

// A program holding the level open without letting others write to it or
// delete it keeps it from being replaced: the save fails, and the level and
// its folder are as they were.
TEST(WindowsFileReplace, ATargetHeldOpenFailsSafely)
{
    struct Case {
        const char* name;
        DWORD sharing;
    };
    for (const Case& c : {Case{"no sharing", 0}, Case{"read sharing only", FILE_SHARE_READ},
                          Case{"no delete sharing", FILE_SHARE_READ | FILE_SHARE_WRITE}}) {
        TempFolder folder;
        const std::string path = folder.file("level.lvl");
        writeFile(path, levelOfType(1));
        {
            HeldOpen holder(path, c.sharing);
            ASSERT_NE(holder.file, INVALID_HANDLE_VALUE) << c.name;
            EXPECT_FALSE(writeLevel(path, gridOfType(2))) << c.name;
        }
        EXPECT_EQ(readFile(path), levelOfType(1)) << c.name;
        EXPECT_EQ(folderEntries(folder.path), std::set<std::string>{"level.lvl"}) << c.name;
        EXPECT_TRUE(writeLevel(path, gridOfType(2))) << "once it is let go, " << c.name;
        EXPECT_EQ(readFile(path), withCrLf(levelOfType(2))) << c.name;
    }
}

TEST(WindowsFileReplace, AUnicodeNameIsWrittenAndReadByItsOwnName)
{
    TempFolder folder;
    const std::string name = "my level \xC3\xBC \xE6\xA3\xAE \xF0\x9F\x90\x89.lvl";  // ü, 森, 🐉
    ASSERT_TRUE(writeLevel(folder.file(name), gridOfType(5)));
    EXPECT_EQ(folderEntries(folder.path), std::set<std::string>{name});
    const std::wstring wide = L"my level \u00FC \u68EE \U0001F409.lvl";
    EXPECT_NE(GetFileAttributesW((wideFromUtf8(folder.path) + L"\\" + wide).c_str()),
              INVALID_FILE_ATTRIBUTES);
    LevelGrid grid = gridOfType(0);
    EXPECT_EQ(readLevel(folder.file(name), grid), LevelReadResult::read);
    EXPECT_EQ(cellAt(grid, 15, 13).type, 5);
}

// Names beyond MAX_PATH (260), with either slash between folders.
TEST(WindowsFileReplace, LongPathsAndBothSlashes)
{
    TempFolder folder;
    std::string path = folder.path;
    for (int depth = 0; depth < 5; ++depth) {
        path += (depth % 2 == 0 ? "\\" : "/") + std::string(70, static_cast<char>('a' + depth));
        ASSERT_TRUE(CreateDirectoryW(extendedPath(path).c_str(), nullptr)) << path.size();
    }
    const std::string deepFolder = path;
    path += "/level.lvl";
    ASSERT_GT(path.size(), 360u);
    ASSERT_TRUE(writeLevel(path, gridOfType(6)));
    ASSERT_TRUE(writeLevel(path, gridOfType(2)));  // and once more over the file
    LevelGrid grid = gridOfType(0);
    EXPECT_EQ(readLevel(path, grid), LevelReadResult::read);
    EXPECT_EQ(cellAt(grid, 3, 3).type, 2);
    EXPECT_EQ(folderEntries(deepFolder), std::set<std::string>{"level.lvl"});
}

// A folder of a short path at the root of drive C:, so that a level in it
// may have a name long enough for its lock file to carry a tag of the name
// and still a path within the old limit of 260 characters, as most paths
// are. Removed, with what is in it, when it goes.
struct FolderAtTheRoot {
    std::string path = "C:\\turns-" + std::to_string(GetCurrentProcessId());
    FolderAtTheRoot() { CreateDirectoryW(extendedPath(path).c_str(), nullptr); }
    ~FolderAtTheRoot()
    {
        for (const std::string& name : folderEntries(path)) {
            DeleteFileW(extendedPath(path + "\\" + name).c_str());
        }
        RemoveDirectoryW(extendedPath(path).c_str());
    }
};

// Two saves of one new level, its name spelled in two letter cases: the
// second waits for the first, since the lock is named by the name
// case-folded, also when the name is so long that the lock file's name
// carries a tag of it instead. It then finds the level the first one made
// and keeps it as NAME~.
TEST(WindowsFileReplace, ANewLevelsNameInTwoCasesTakesTurns)
{
    const struct {
        std::string first, second;
    } cases[] = {{"new.lvl", "NEW.LVL"},
                 {std::string(240, 'n') + ".lvl", std::string(240, 'N') + ".LVL"}};
    for (const auto& c : cases) {
        const std::string name = c.first.substr(0, 8);
        const FolderAtTheRoot folder;
        ASSERT_LT(folder.path.size() + 1 + c.first.size() + 1, 260u) << name;
        const std::string first = folder.path + "\\" + c.first;
        SaveFile running;
        ASSERT_EQ(running.begin(first), FileResult::done) << name;
        std::atomic<bool> otherDone{false};
        bool otherSaved = false;
        std::thread other([&] {
            LevelSave save;  // expecting no file, as a new level's save does
            otherSaved = writeLevel(folder.path + "\\" + c.second, gridOfType(3), &save);
            otherDone = true;
        });
        // Only a save that doesn't wait ends meanwhile; a pass never waits
        // for less.
        const auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(3);
        while (!otherDone && std::chrono::steady_clock::now() < giveUp) {
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        EXPECT_FALSE(otherDone) << name << ": the other save went ahead of the running one";
        writeFile(running.streamPath(), withCrLf(levelOfType(2)));
        EXPECT_EQ(running.commit(), FileResult::done) << name;
        other.join();

        EXPECT_TRUE(otherSaved) << name;
        EXPECT_EQ(typeOfLevel(first), 3) << name;
        EXPECT_EQ(typeOfLevel(first + "~"), 2) << name;
        EXPECT_EQ(folderEntries(folder.path).size(), 2u) << name;
    }
}

// A program that holds the level open only for a moment, letting others
// write to it and delete it (as an indexer, a virus scanner or another
// save learning its identity does), refuses the rename for that moment
// only: the save waits it out and replaces the level.
TEST(WindowsFileReplace, ATargetHeldOpenForAMomentIsReplaced)
{
    TempFolder folder;
    const std::string path = folder.file("level.lvl");
    writeFile(path, levelOfType(1));
    auto holder =
        std::make_unique<HeldOpen>(path, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE);
    ASSERT_NE(holder->file, INVALID_HANDLE_VALUE);
    SaveFile save;
    ASSERT_EQ(save.begin(path), FileResult::done);
    writeFile(save.streamPath(), withCrLf(levelOfType(2)));
    std::atomic<bool> committing{false};
    FileResult committed = FileResult::failed;
    std::thread saving([&] {
        committing = true;
        committed = save.commit();
    });
    while (!committing) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    // Let the rename meet the handle before it goes; a save that got there
    // later only finds the level free.
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    holder.reset();
    saving.join();

    EXPECT_EQ(committed, FileResult::done);
    EXPECT_EQ(readFile(path), withCrLf(levelOfType(2)));
    EXPECT_EQ(folderEntries(folder.path), std::set<std::string>{"level.lvl"});
}

// Saves that meet, on every system: a save of a level waits for the running
// save of the same level, and a running save's temporary file is never
// taken for a stale one by another save of the same name.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <set>
#include <string>
#include <thread>

#include "platform/path_names.h"
#include "save/level_save.h"
#include "save/save_file.h"
#include "temp_folder.h"
#include "test_levels.h"

namespace {

// How long the running save gives the other one to get ahead of it if
// nothing made it wait. Only the old fault needs it; a pass never waits for
// less.
constexpr auto kHeadStart = std::chrono::seconds(3);

std::string textOfType(int type)
{
    const LevelGrid grid = gridOfType(type);
    return levelText(&grid);
}

}  // namespace

// One save looks at the level and is about to replace it; another save of
// that level, expecting what both read, starts meanwhile. It waits for the
// first, then finds the level changed and keeps it as NAME~: neither save
// is lost.
TEST(FileReplaceTurns, ASaveWaitsForTheRunningSaveOfItsLevel)
{
    TempFolder folder;
    const std::string path = folder.file("level.lvl");
    writeFile(path, textOfType(1));
    SaveFile running;
    ASSERT_EQ(running.begin(path), FileResult::done);

    std::atomic<bool> otherDone{false};
    bool otherSaved = false;
    std::thread other([&] {
        LevelSave save;
        save.expected.exists = true;
        save.expected.contents = textOfType(1);
        otherSaved = writeLevel(path, gridOfType(3), &save);
        otherDone = true;
    });
    const auto giveUp = std::chrono::steady_clock::now() + kHeadStart;
    while (!otherDone && std::chrono::steady_clock::now() < giveUp) {
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    EXPECT_FALSE(otherDone) << "the other save went ahead of the running one";
    writeFile(running.streamPath(), textOfType(2));
    EXPECT_EQ(running.commit(), FileResult::done);
    other.join();

    EXPECT_TRUE(otherSaved);
    EXPECT_EQ(readFile(path), textOfType(3));
    EXPECT_EQ(readFile(path + "~"), textOfType(2));
    EXPECT_EQ(folderEntries(folder.path), (std::set<std::string>{"level.lvl", "level.lvl~"}));
}

// A NAME~ copy being written, and another made meanwhile under the same
// name: the second leaves the first one's temporary file, removes a stale
// one, and both finish.
TEST(FileReplaceTurns, ALiveTemporaryFileIsNotStale)
{
    TempFolder folder;
    writeFile(folder.file("level.lvl"), textOfType(1));
    const std::string stale = folder.file(temporaryFilePrefix("level.lvl~") + "zz0000");
    SaveFile running;
    ASSERT_EQ(
        running.begin(folder.file("level.lvl~"), ReplacedFile::backup, folder.file("level.lvl")),
        FileResult::done);
    const std::string live = folder.file(running.temporaryName());
    writeFile(stale, "left by a killed save");

    SaveFile other;
    ASSERT_EQ(
        other.begin(folder.file("level.lvl~"), ReplacedFile::backup, folder.file("level.lvl")),
        FileResult::done);
    writeFile(other.streamPath(), "the other copy");
    EXPECT_EQ(other.commit(), FileResult::done);
    EXPECT_TRUE(fileExists(live)) << "a running save's file was removed";
    EXPECT_FALSE(fileExists(stale));

    writeFile(running.streamPath(), "the running copy");
    EXPECT_EQ(running.commit(), FileResult::done);
    EXPECT_EQ(readFile(folder.file("level.lvl~")), "the running copy");
    EXPECT_EQ(folderEntries(folder.path), (std::set<std::string>{"level.lvl", "level.lvl~"}));
}

// A save killed while it made NAME~ leaves that copy's temporary file: the
// next save of the level removes it, though it makes no NAME~ itself.
TEST(FileReplaceTurns, ASaveRemovesTheTemporaryFileOfItsKilledBackup)
{
    TempFolder folder;
    writeFile(folder.file("level.lvl"), textOfType(1));
    writeFile(folder.file(temporaryFilePrefix("level.lvl~") + "zz0000"), "left by a killed save");
    ASSERT_TRUE(writeLevel(folder.file("level.lvl"), gridOfType(2)));
    EXPECT_EQ(folderEntries(folder.path), (std::set<std::string>{"level.lvl"}));
}

// Saves of one level by two users at once: root, who may read the folder,
// and another user, who may only search it and writes the level in place.
// Both must take the same lock, or one's save is written into a file the
// other is renaming away.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <set>
#include <string>
#include <vector>

#include "save/level_save.h"
#include "temp_folder.h"
#include "test_levels.h"
#include "unprivileged.h"

namespace {

constexpr int kRounds = 60;

// A level no other save of the test writes: the saver and the round in
// its first cells.
LevelGrid gridOf(int saver, int round)
{
    LevelGrid grid = gridOfType(0);
    grid.tiles[0][0].type = saver;
    grid.tiles[1][0].type = round / 10;
    grid.tiles[2][0].type = round % 10;
    return grid;
}

// Saves as an editor does, expecting what it read just before (noted in
// `seenFolder`: a save that read a level built on it); false if a save
// failed.
bool saveRounds(const std::string& path, int saver, const std::string& seenFolder)
{
    for (int round = 0; round < kRounds; ++round) {
        LevelSave save;
        save.expected.exists = true;
        save.expected.contents = readFile(path);
        writeFile(seenFolder + "/" + std::to_string(saver) + "-" + std::to_string(round),
                  save.expected.contents);
        if (!writeLevel(path, gridOf(saver, round), &save)) return false;
    }
    return true;
}

pid_t startSaver(const int start[2], const std::string& path, int saver, uid_t user,
                 const std::string& stateFolder, const std::string& seenFolder)
{
    const pid_t child = fork();
    if (child != 0) return child;
    if (user != geteuid() && (setgid(user) != 0 || setuid(user) != 0)) _exit(3);
    setenv("XDG_STATE_HOME", stateFolder.c_str(), 1);
    close(start[1]);
    char go = 0;
    if (read(start[0], &go, 1) != 0) _exit(3);  // waits until the pipe is closed
    _exit(saveRounds(path, saver, seenFolder) ? 0 : 1);
}

// Every file below `folder`, as its contents.
void collectContents(const std::string& folder, std::set<std::string>& contents)
{
    for (const std::string& name : folderEntries(folder)) {
        const std::string path = folder + "/" + name;
        struct stat status;
        if (lstat(path.c_str(), &status) != 0) continue;
        if (S_ISDIR(status.st_mode)) collectContents(path, contents);
        if (S_ISREG(status.st_mode)) contents.insert(readFile(path));
    }
}

}  // namespace

TEST(FileReplaceTurns, AUserWhoMayOnlySearchTheFolderAndRootTakeTurns)
{
    if (geteuid() != 0) GTEST_SKIP() << "SKIPPED: needs root, to save as another user too";
    TempFolder folder;
    chmod(folder.path.c_str(), 0755);
    const std::string shared = folder.file("shared");
    const std::string rootState = folder.file("root-state");
    const std::string otherState = folder.file("other-state");
    const std::string seen = folder.file("seen");
    makeFolder(shared);
    makeFolder(rootState);
    makeFolder(otherState);
    makeFolder(seen);
    ASSERT_EQ(chmod(seen.c_str(), 0777), 0);
    ASSERT_EQ(chown(otherState.c_str(), kNobody, kNobody), 0);
    const std::string path = shared + "/level.lvl";
    ASSERT_TRUE(writeBlankLevel(path));
    ASSERT_EQ(chown(path.c_str(), kNobody, static_cast<gid_t>(-1)), 0);
    ASSERT_EQ(chmod(shared.c_str(), 0733), 0);

    int start[2];
    ASSERT_EQ(pipe(start), 0);
    const std::vector<pid_t> savers = {startSaver(start, path, 1, 0, rootState, seen),
                                       startSaver(start, path, 2, kNobody, otherState, seen)};
    close(start[0]);
    close(start[1]);  // both go
    for (const pid_t child : savers) {
        int status = 0;
        waitpid(child, &status, 0);
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "status " << status;
    }

    // Each save was read by a later one, or is in the level, its NAME~ or a
    // recovery copy.
    chmod(shared.c_str(), 0755);
    std::set<std::string> kept;
    collectContents(folder.path, kept);  // the seen ones too
    for (int saver = 1; saver <= 2; ++saver) {
        for (int round = 0; round < kRounds; ++round) {
            const LevelGrid grid = gridOf(saver, round);
            EXPECT_EQ(kept.count(levelText(&grid)), 1u)
                << "the save of round " << round << " by saver " << saver
                << " was lost, replaced unseen";
        }
    }
}

// The save's steps on the POSIX platform layer, each on the real file
// system: a temporary file is only ever a file the step made itself, and
// a NAME~ copy of another user's level gives no one more than the level did.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <string>

#include "platform/file_steps.h"
#include "save/level_save.h"
#include "temp_folder.h"
#include "test_levels.h"
#include "unprivileged.h"

namespace {

// A replacement of `fileName` in `folder`, its folder open as a save's.
struct OpenedFolder {
    FileReplacement replacement;
    OpenedFolder(const std::string& folder, const std::string& fileName)
    {
        replacement.folderPath = folder;
        replacement.fileName = fileName;
        replacement.targetPath = folder + "/" + fileName;
    }
    ~OpenedFolder()
    {
        sys::closeFile(replacement.fileHandle);
        sys::closeFile(replacement.targetHandle);
        sys::closeFolder(replacement);
    }
    OpenedFolder(const OpenedFolder&) = delete;
    OpenedFolder& operator=(const OpenedFolder&) = delete;
};

}  // namespace

// Whatever is under the name already, a file of someone's or a second name
// of the level itself, is never opened to be written: the name is taken,
// and the step tries another.
TEST(PlatformFileSteps, ATemporaryNameAlreadyThereIsNeverOpened)
{
    const TempFolder folder;
    writeFile(folder.file("level.lvl"), "the level as saved\n");
    ASSERT_EQ(link(folder.file("level.lvl").c_str(), folder.file(".level.lvl.save-abcdef").c_str()),
              0);
    OpenedFolder opened(folder.path, "level.lvl");
    ASSERT_TRUE(sys::openFolder(opened.replacement));
    EXPECT_EQ(sys::createTemporaryFile(opened.replacement, ".level.lvl.save-abcdef"),
              FileResult::nameTaken);
    EXPECT_EQ(opened.replacement.fileHandle, kNoHandle);
    EXPECT_EQ(readFile(folder.file("level.lvl")), "the level as saved\n");
}

// A NAME~ copy of a level whose group the saver is not in can't have that
// group: the new file has the saver's own, and what the level's group might
// do goes to no group at all; what anyone may do stays.
TEST(PlatformFileSteps, ANameCopyOfAnotherGroupsLevelGivesTheSaversGroupNothing)
{
    if (geteuid() != 0) GTEST_SKIP() << "needs root, for the other user and group";
    constexpr uid_t kLevelsOwner = 65533;
    constexpr gid_t kLevelsGroup = 4343;
    const TempFolder base;
    const std::string folder = base.file("levels");
    makeFolder(folder);
    ASSERT_EQ(chown(folder.c_str(), kNobody, kNobody), 0);
    const std::string level = folder + "/others.lvl";
    writeFile(level, levelOfType(1));
    ASSERT_EQ(chown(level.c_str(), kLevelsOwner, kLevelsGroup), 0);
    ASSERT_EQ(chmod(level.c_str(), 0666), 0);
    EXPECT_TRUE(runAsUnprivileged([&] {
        LevelSave save;  // expecting other contents: what is there is kept as NAME~
        save.expected.exists = true;
        save.expected.contents = levelOfType(3);
        return writeLevel(level, gridOfType(2), &save);
    }));
    EXPECT_EQ(readFile(level), levelOfType(2));
    EXPECT_EQ(readFile(level + "~"), levelOfType(1));
    EXPECT_EQ(modeOf(level + "~"), 0606u);
}

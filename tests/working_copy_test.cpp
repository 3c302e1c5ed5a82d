// The working copy on disk: every version whole, for the user alone, in the
// recovery folder; removed or turned into a recovery copy at the end; and
// of the copies left there, only those of the same level whose editor is
// gone are told of.
#include "save/working_copy.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <set>
#include <string>

#include "environment_setting.h"
#include "save/file_names.h"
#include "temp_folder.h"
#include "test_levels.h"
#include "unprivileged.h"

namespace {

bool startsWith(const std::string& text, const std::string& start)
{
    return text.rfind(start, 0) == 0;
}

// A level in a folder of its own, and recovery copies in a state folder of
// the test's own.
struct LevelWithStateFolder {
    TempFolder folder;
    EnvironmentSetting state{"XDG_STATE_HOME", folder.file("state").c_str()};
    std::string level = folder.file("levels/castle.lvl");
    std::string recovery = folder.file("state/gorvane-editor");

    LevelWithStateFolder()
    {
        makeFolder(folder.file("levels"));
        writeFile(level, levelOfType(0));
    }
};

}  // namespace

TEST(WorkingCopy, EachVersionReplacesTheLastWholeAndForTheUserAlone)
{
    LevelWithStateFolder setting;
    WorkingCopy copy;
    prepareWorkingCopy(copy, setting.level);
    EXPECT_FALSE(fileExists(setting.recovery)) << "nothing is made before the first version";

    ASSERT_TRUE(updateWorkingCopy(copy, gridOfType(1)));
    const std::string first = copy.path;
    EXPECT_TRUE(startsWith(first, setting.recovery + "/castle.unsaved-")) << first;
    EXPECT_EQ(readFile(first), levelOfType(1));
    EXPECT_EQ(modeOf(first), 0600u);

    ASSERT_TRUE(updateWorkingCopy(copy, gridOfType(2)));
    EXPECT_EQ(copy.path, first);
    EXPECT_EQ(readFile(first), levelOfType(2));
    EXPECT_EQ(folderEntries(setting.recovery),
              std::set<std::string>{first.substr(first.rfind('/') + 1)});
    EXPECT_TRUE(earlierWorkingCopies(setting.level, gridOfType(0)).empty())
        << "its editor still runs";

    removeWorkingCopy(copy);
    EXPECT_TRUE(folderEntries(setting.recovery).empty());
}

TEST(WorkingCopy, AfterAFailedSaveItBecomesADatedRecoveryCopy)
{
    LevelWithStateFolder setting;
    WorkingCopy copy;
    prepareWorkingCopy(copy, setting.level);
    ASSERT_TRUE(updateWorkingCopy(copy, gridOfType(4)));
    const std::string recoveryCopy = turnIntoRecoveryCopy(copy);
    const std::string name = recoveryCopy.substr(recoveryCopy.rfind('/') + 1);
    EXPECT_TRUE(startsWith(recoveryCopy, setting.recovery + "/castle.2")) << recoveryCopy;
    EXPECT_EQ(folderEntries(setting.recovery), std::set<std::string>{name});
    EXPECT_EQ(readFile(recoveryCopy), levelOfType(4));
    EXPECT_TRUE(earlierWorkingCopies(setting.level, gridOfType(0)).empty())
        << "a recovery copy is no working copy";
}

// A file under a working copy's name, as the editor writes one: for the
// user alone.
void plantVersion(const std::string& path, const std::string& text)
{
    writeFile(path, text);
    chmod(path.c_str(), 0600);
}

// What a later start of the level is told of: the working copies of that
// very level, however its path is spelt, whose editor is gone and whose
// work the level doesn't hold already; not another level's of the same
// name, not a live editor's, and nothing that isn't a file the editor could
// have written (a link, another user's file in a shared folder, one others
// may read). A whole version whose editor was killed before it got its name
// is given one and told of; a version cut short is left alone.
TEST(WorkingCopy, OnlyOrphansOfTheSameLevelAreTold)
{
    LevelWithStateFolder setting;
    makeFolder(setting.folder.file("elsewhere"));
    writeFile(setting.folder.file("elsewhere/castle.lvl"), levelOfType(0));
    ASSERT_EQ(symlink(setting.folder.file("levels").c_str(), setting.folder.file("link").c_str()),
              0);

    WorkingCopy live, orphan, otherLevel;
    prepareWorkingCopy(live, setting.level);
    prepareWorkingCopy(orphan, setting.level);
    prepareWorkingCopy(otherLevel, setting.folder.file("elsewhere/castle.lvl"));
    ASSERT_TRUE(updateWorkingCopy(live, gridOfType(1)));
    const std::string folder = setting.recovery + "/";
    const std::string orphanPath = folder + workingCopyFileName(orphan.namePrefix, "orphan");
    plantVersion(orphanPath, levelOfType(2));
    plantVersion(folder + workingCopyFileName(orphan.namePrefix, "saved0"), levelOfType(0));
    plantVersion(folder + workingCopyFileName(orphan.namePrefix, "public"), levelOfType(3));
    chmod((folder + workingCopyFileName(orphan.namePrefix, "public")).c_str(), 0644);
    plantVersion(folder + workingCopyFileName(otherLevel.namePrefix, "others"), levelOfType(3));
    ASSERT_EQ(symlink(orphanPath.c_str(),
                      (folder + workingCopyFileName(orphan.namePrefix, "linked")).c_str()),
              0);
    const std::string foreign = folder + workingCopyFileName(orphan.namePrefix, "theirs");
    plantVersion(foreign, levelOfType(5));
    ASSERT_EQ(chown(foreign.c_str(), kNobody, kNobody), 0);
    const std::string cutShort = workingCopyFileName(orphan.namePrefix, "cutsht");
    plantVersion(folder + temporaryFilePrefix(cutShort) + "abcdef", levelOfType(4).substr(0, 100));
    const std::string unnamed = workingCopyFileName(orphan.namePrefix, "unnamd");
    plantVersion(folder + temporaryFilePrefix(unnamed) + "ghijkl", levelOfType(6));

    const std::vector<std::string> told = earlierWorkingCopies(setting.level, gridOfType(0));
    ASSERT_EQ(told.size(), 2u);
    EXPECT_NE(std::find(told.begin(), told.end(), orphanPath), told.end());
    std::multiset<std::string> held;
    for (const std::string& path : told) {
        EXPECT_TRUE(startsWith(path, folder + orphan.namePrefix)) << path;
        held.insert(readFile(path));
    }
    EXPECT_EQ(held, (std::multiset<std::string>{levelOfType(2), levelOfType(6)}));
    EXPECT_FALSE(fileExists(folder + temporaryFilePrefix(unnamed) + "ghijkl"));
    EXPECT_TRUE(fileExists(folder + temporaryFilePrefix(cutShort) + "abcdef"));

    for (const std::string& spelling : {setting.folder.file("link/castle.lvl"),
                                        setting.folder.file("levels/../levels/castle.lvl")}) {
        EXPECT_EQ(earlierWorkingCopies(spelling, gridOfType(0)).size(), 2u) << spelling;
    }
    const std::vector<std::string> whenSaved = earlierWorkingCopies(setting.level, gridOfType(2));
    EXPECT_EQ(std::count(whenSaved.begin(), whenSaved.end(), orphanPath), 0)
        << "the work the level holds already is no unsaved work";
    removeWorkingCopy(live);
}

TEST(WorkingCopyNames, SayWhichLevelAndEndInLvl)
{
    const std::string tag = levelIdentityTag("/home/someone/levels/castle.lvl");
    EXPECT_EQ(tag.size(), 16u);
    EXPECT_NE(tag, levelIdentityTag("/home/someone/other/castle.lvl"));
    const struct {
        std::string levelName;
        std::string prefix;
    } cases[] = {
        {"castle.lvl", "castle.unsaved-" + tag + "-"},
        {"castle.txt", "castle.unsaved-" + tag + "-"},
        {"castle", "castle.unsaved-" + tag + "-"},
        {".hidden", ".hidden.unsaved-" + tag + "-"},
    };
    for (const auto& c : cases) {
        const std::string prefix = workingCopyNamePrefix(c.levelName, tag);
        EXPECT_EQ(prefix, c.prefix) << c.levelName;
        EXPECT_EQ(workingCopyFileName(prefix, "k3x9qa"), c.prefix + "k3x9qa.lvl");
    }
    // The longest name a folder holds still leaves room for the rest.
    const std::string longest =
        workingCopyFileName(workingCopyNamePrefix(std::string(kMaxFileName, 'x'), tag), "k3x9qa");
    EXPECT_LE(longest.size(), kMaxFileName);
}

// What the POSIX platform layer tells of files and does to them, on the
// real file system: the identity a level is known by when nothing of its
// path is on disk yet, and which files an unwanted version's emptying
// leaves alone.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <climits>
#include <string>

#include "platform/files.h"
#include "temp_folder.h"
#include "unprivileged.h"

namespace {

std::string workingFolder()
{
    char folder[PATH_MAX];
    return getcwd(folder, sizeof folder) != nullptr ? folder : "";
}

struct EmptyingCase {
    const char* name;
    void (*plant)(const TempFolder& folder);  // puts something under "version"
    const char* keeps;                        // the file whose bytes must stay
};

void linkToTheUsersFile(const TempFolder& folder)
{
    writeFile(folder.file("precious.lvl"), "the user's level\n");
    ASSERT_EQ(symlink("precious.lvl", folder.file("version").c_str()), 0);
}

void anotherUsersFile(const TempFolder& folder)
{
    writeFile(folder.file("version"), "someone else's file\n");
    ASSERT_EQ(chown(folder.file("version").c_str(), kNobody, kNobody), 0);
}

struct IdentityCase {
    std::string path;
    std::string identity;
};

}  // namespace

// A new level in a folder not made yet has no resolved path: an absolute
// path is its identity as it is, a relative one is taken from the working
// folder, so that its working copies are named the same from every folder
// the editor is started in.
TEST(PlatformFiles, ALevelWhoseFolderIsMissingIsKnownByItsFullPath)
{
    const TempFolder folder;
    const std::string missing = folder.file("missing/deeper/level.lvl");
    const IdentityCase cases[] = {
        {missing, missing},
        {"gorvane-no-such-folder/deeper/level.lvl",
         workingFolder() + "/gorvane-no-such-folder/deeper/level.lvl"},
    };
    for (const IdentityCase& c : cases) EXPECT_EQ(sys::levelIdentity(c.path), c.identity) << c.path;
}

// A version the editor can't remove is emptied instead; whoever may write
// the folder may have put something else under its name, and that is
// never what gets emptied.
TEST(PlatformFiles, EmptyingAVersionLeavesLinksAndOtherUsersFilesAlone)
{
    if (geteuid() != 0) GTEST_SKIP() << "needs root, to give a file to another user";
    const EmptyingCase cases[] = {
        {"a link to the user's level", linkToTheUsersFile, "precious.lvl"},
        {"another user's file", anotherUsersFile, "version"},
    };
    for (const EmptyingCase& c : cases) {
        const TempFolder folder;
        c.plant(folder);
        const std::string before = readFile(folder.file(c.keeps));
        sys::emptyFile(folder.file("version"));
        EXPECT_EQ(readFile(folder.file(c.keeps)), before) << c.name;
    }
}

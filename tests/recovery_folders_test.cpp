// A recovery copy finds a place while one exists: the state folder, then
// $TMPDIR, then /tmp, each tried until one takes it; and in a folder where
// someone planted files under the coming dated names, a name with a random
// part still takes it.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <ctime>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "environment_setting.h"
#include "save/file_names.h"
#include "save/recovery_copy.h"
#include "temp_folder.h"
#include "test_levels.h"
#include "unprivileged.h"

namespace {

bool startsWith(const std::string& text, const std::string& start)
{
    return text.rfind(start, 0) == 0;
}

bool endsWith(const std::string& text, const std::string& end)
{
    return text.size() >= end.size() &&
           text.compare(text.size() - end.size(), end.size(), end) == 0;
}

// Writes a recovery copy as the unprivileged user (who, unlike root, can be
// refused a folder) and returns its path, empty if none was written.
std::string recoveryCopyAsUnprivileged(const TempFolder& folder, const LevelGrid& grid)
{
    const std::string results = folder.file("results");
    mkdir(results.c_str(), 0777);
    chmod(results.c_str(), 0777);
    const std::string result = results + "/copy";
    std::remove(result.c_str());
    runAsUnprivileged([&] {
        writeFile(result, writeRecoveryCopy("levels/castle.lvl", grid));
        return true;
    });
    return readFile(result);
}

}  // namespace

// No state folder can be made (its parent is closed to the user): every
// $TMPDIR that can't take the copy leaves /tmp, and a usable one comes
// before /tmp.
TEST(RecoveryFolders, EveryFolderIsTriedUntilOneTakesTheCopy)
{
    TempFolder folder;
    const std::string locked = folder.file("locked");
    mkdir(locked.c_str(), 0555);
    // The user's own, that no one else may write.
    const std::string openFolder = folder.file("open");
    mkdir(openFolder.c_str(), 0700);
    if (geteuid() == 0) {
        ASSERT_EQ(chown(openFolder.c_str(), kNobody, kNobody), 0);
    }
    // Anyone's to write: only a sticky one keeps each file its owner's.
    const std::string anyones = folder.file("anyones"), sticky = folder.file("sticky");
    mkdir(anyones.c_str(), 0777);
    chmod(anyones.c_str(), 0777);
    mkdir(sticky.c_str(), 01777);
    chmod(sticky.c_str(), 01777);
    writeFile(folder.file("plain"), "a file, not a folder");
    const EnvironmentSetting state("XDG_STATE_HOME", (locked + "/state").c_str());
    const EnvironmentSetting home("HOME", locked.c_str());
    const std::string plain = folder.file("plain"), missing = folder.file("missing");
    const struct {
        const char* what;
        const char* temporary;  // null: unset
        std::string expectedFolder;
    } cases[] = {
        {"a regular file", plain.c_str(), "/tmp"},
        {"a missing folder", missing.c_str(), "/tmp"},
        {"a folder the user may not write", locked.c_str(), "/tmp"},
        {"a relative path", "relative/tmp", "/tmp"},
        {"unset", nullptr, "/tmp"},
        {"a folder anyone may write, not sticky", anyones.c_str(), "/tmp"},
        {"a folder that takes it", openFolder.c_str(), openFolder},
        {"a sticky folder anyone may write", sticky.c_str(), sticky},
    };
    for (const auto& c : cases) {
        const EnvironmentSetting tmpdir("TMPDIR", c.temporary);
        const std::string copy = recoveryCopyAsUnprivileged(folder, gridOfType(6));
        EXPECT_TRUE(startsWith(copy, c.expectedFolder + "/castle.")) << c.what << ": " << copy;
        EXPECT_TRUE(endsWith(copy, ".lvl")) << c.what << ": " << copy;
        EXPECT_EQ(readFile(copy), levelOfType(6)) << c.what;
        EXPECT_EQ(modeOf(copy), 0600u) << c.what;
        if (!copy.empty()) std::remove(copy.c_str());
    }
}

// Without $XDG_STATE_HOME, or with a relative one (which the XDG rules say
// to ignore), the state folder is ~/.local/state, made with its parents for
// the user alone.
TEST(RecoveryFolders, TheStateFolderIsMadeUnderHomeForTheUserAlone)
{
    for (const char* setting : {static_cast<const char*>(nullptr), "relative/state"}) {
        TempFolder folder;
        makeFolder(folder.file("home"));
        const EnvironmentSetting state("XDG_STATE_HOME", setting);
        const EnvironmentSetting home("HOME", folder.file("home").c_str());
        const std::string copy = writeRecoveryCopy("castle.lvl", gridOfType(3));
        const std::string local = folder.file("home/.local");
        EXPECT_TRUE(startsWith(copy, local + "/state/gorvane-editor/castle.")) << copy;
        EXPECT_EQ(readFile(copy), levelOfType(3));
        for (const std::string& made : {local, local + "/state", local + "/state/gorvane-editor"}) {
            EXPECT_EQ(modeOf(made), 0700u) << made;
        }
    }
}

// Someone who may write the folder planted files, and links to a file of the
// user's, under every dated name of the next two minutes: the copy still
// goes there, under a name nobody could foresee, and follows no link.
TEST(RecoveryNames, PlantedNamesNeverStopACopy)
{
    TempFolder folder;
    const std::string copies = folder.file("state/gorvane-editor");
    makeFolder(folder.file("state"));
    makeFolder(copies);
    makeFolder(folder.file("tmp"));
    writeFile(folder.file("victim"), "the user's own file");
    const EnvironmentSetting state("XDG_STATE_HOME", folder.file("state").c_str());
    const EnvironmentSetting tmpdir("TMPDIR", folder.file("tmp").c_str());

    std::size_t planted = 0;
    const std::time_t now = std::time(nullptr);
    for (std::time_t moment = now - 2; moment <= now + 120; ++moment) {
        const std::tm time = *std::localtime(&moment);
        for (int attempt = 1; attempt <= kDatedRecoveryNames; ++attempt) {
            const std::string name = copies + "/" + recoveryFileName("castle.lvl", time, attempt);
            if (planted++ % 10 == 0) {
                ASSERT_EQ(symlink(folder.file("victim").c_str(), name.c_str()), 0) << name;
            } else {
                writeFile(name, "");
            }
        }
    }
    const std::string copy = writeRecoveryCopy("levels/castle.lvl", gridOfType(2));
    EXPECT_TRUE(startsWith(copy, copies + "/castle.")) << "not in the planted folder: " << copy;
    EXPECT_TRUE(endsWith(copy, ".lvl")) << copy;
    EXPECT_EQ(readFile(copy), levelOfType(2));
    EXPECT_EQ(modeOf(copy), 0600u);
    EXPECT_EQ(readFile(folder.file("victim")), "the user's own file");
    EXPECT_EQ(folderEntries(copies).size(), planted + 1);
    EXPECT_TRUE(folderEntries(folder.file("tmp")).empty());
}

// Copies made as fast as they can be, most within one second, each get a
// file of their own.
TEST(RecoveryNames, ManyCopiesAtOnceEachGetTheirOwnFile)
{
    TempFolder folder;
    const EnvironmentSetting state("XDG_STATE_HOME", folder.file("state").c_str());
    std::set<std::string> paths;
    for (int copy = 0; copy < 40; ++copy) {
        const std::string path = writeRecoveryCopy("castle.lvl", gridOfType(copy % 7));
        ASSERT_FALSE(path.empty()) << "copy " << copy;
        EXPECT_TRUE(paths.insert(path).second) << path << " given twice";
        EXPECT_EQ(readFile(path), levelOfType(copy % 7)) << path;
    }
    EXPECT_EQ(folderEntries(folder.file("state/gorvane-editor")).size(), 40u);
}

// A file's earlier contents are copied byte for byte, across the blocks the
// copy is made in, under the level's name with the date and time.
TEST(RecoveryFolders, AByteCopyHoldsExactlyWhatTheFileHeld)
{
    TempFolder folder;
    const EnvironmentSetting state("XDG_STATE_HOME", folder.file("state").c_str());
    std::string bytes;
    while (bytes.size() < (3u << 20)) bytes += static_cast<char>(bytes.size() * 7 % 256);
    bytes += "\r\n\x1A tail";
    std::istringstream contents(bytes);
    contents.get();  // where the stream stands doesn't matter: the copy is of it all
    const std::string copy = writeRecoveryCopyOf("levels/notes.txt", contents);
    EXPECT_TRUE(startsWith(copy, folder.file("state/gorvane-editor/notes."))) << copy;
    EXPECT_TRUE(endsWith(copy, ".txt")) << copy;
    EXPECT_TRUE(readFile(copy) == bytes) << "the copy differs";
    EXPECT_EQ(modeOf(copy), 0600u);
}

// A recovery folder others may write is passed over by every copy, and the
// refusal is told once: the first time the folders are asked for what is
// new, never again.
TEST(RecoveryFolders, AFolderThatIsPassedOverIsToldOnce)
{
    TempFolder folder;
    const std::string refused = folder.file("state/gorvane-editor");
    makeFolder(folder.file("state"));
    makeFolder(refused);
    chmod(refused.c_str(), 0777);
    makeFolder(folder.file("tmp"));
    const EnvironmentSetting state("XDG_STATE_HOME", folder.file("state").c_str());
    const EnvironmentSetting tmpdir("TMPDIR", folder.file("tmp").c_str());
    newlyRefusedRecoveryFolders();  // what earlier steps of this run left untold

    EXPECT_TRUE(startsWith(writeRecoveryCopy("castle.lvl", gridOfType(1)), folder.file("tmp/")));
    EXPECT_TRUE(startsWith(writeRecoveryCopy("castle.lvl", gridOfType(2)), folder.file("tmp/")));
    const std::vector<RefusedFolder> told = newlyRefusedRecoveryFolders();
    ASSERT_EQ(told.size(), 1u);
    EXPECT_EQ(told[0].folder, refused);
    EXPECT_EQ(told[0].why, FolderRefusal::othersMayWrite);

    EXPECT_TRUE(startsWith(writeRecoveryCopy("castle.lvl", gridOfType(3)), folder.file("tmp/")));
    EXPECT_TRUE(newlyRefusedRecoveryFolders().empty()) << "told again";
    EXPECT_TRUE(folderEntries(refused).empty());
}

// The copies a save makes before it writes: a save claims a NAME~ copy only
// once it is on disk; what an earlier NAME~ held goes to a recovery copy
// before other contents replace it; and a level written in place is first
// copied to a recovery copy, without which it is not written.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sched.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <functional>
#include <set>
#include <string>
#include <vector>

#include "child_step.h"
#include "environment_setting.h"
#include "save/kept_copies.h"
#include "save/level_save.h"
#include "save/recovery_copy.h"
#include "save/save_file.h"
#include "temp_folder.h"
#include "test_levels.h"
#include "tiny_disk.h"
#include "unprivileged.h"

namespace {

// Opens the level as the editor does at start: the save then expects the
// editor's own form of what it read.
LevelSave openedLevel(const std::string& path, LevelGrid& grid)
{
    LevelSave save;
    if (readLevel(path, grid) == LevelReadResult::read) save.expected = {true, levelText(&grid)};
    return save;
}

// What every path a save reported holds: a claim of a copy that isn't there
// shows as a missing file.
std::vector<std::string> reportedCopies(const LevelSave& save)
{
    std::vector<std::string> copies;
    for (const std::string* path : {&save.kept.backupPath, &save.kept.recoveryCopyOfBackupPath,
                                    &save.kept.recoveryCopyOfLevelPath}) {
        if (!path->empty()) copies.push_back(*path);
    }
    return copies;
}

// Recovery copies go to a state folder of the test's own, which the
// unprivileged user may write too.
struct OwnRecoveryFolder {
    TempFolder folder;
    EnvironmentSetting state{"XDG_STATE_HOME", folder.file("state").c_str()};
    OwnRecoveryFolder()
    {
        mkdir(folder.file("state").c_str(), 0777);
        chmod(folder.file("state").c_str(), 0777);
    }
    std::string path() const { return folder.file("state/gorvane-editor"); }
    std::set<std::string> copies() const { return folderEntries(path()); }
    std::string onlyCopy() const
    {
        const std::set<std::string> names = copies();
        return names.size() == 1 ? readFile(path() + "/" + *names.begin()) : "(not one copy)";
    }
};

const std::string kNotes = "Notes, not a level.\n";
const std::string kOlderCopy = "an older copy, of other work";

// The save's report as the unprivileged user saw it, one path a line:
// whether it saved, then its NAME~, the older NAME~'s recovery copy and the
// old contents' recovery copy, each empty where none was made.
struct SaveReport {
    bool saved = false;
    std::string backup, olderBackupCopy, oldContentsCopy;
};

// Saves the level at `path` as the unprivileged user, as the editor does
// at quit after it opened the level; the report goes to a file.
void saveAsUnprivileged(const std::string& path, const std::string& reportPath)
{
    writeFile(reportPath, "");
    chmod(reportPath.c_str(), 0666);
    runAsUnprivileged([&] {
        LevelGrid grid{};
        LevelSave save = openedLevel(path, grid);
        const bool saved = writeLevel(path, grid, &save);
        writeFile(reportPath, std::string(saved ? "saved" : "failed") + "\n" +
                                  save.kept.backupPath + "\n" + save.kept.recoveryCopyOfBackupPath +
                                  "\n" + save.kept.recoveryCopyOfLevelPath + "\n");
        return true;
    });
}

SaveReport readSaveReport(const std::string& reportPath)
{
    std::vector<std::string> lines;
    const std::string text = readFile(reportPath);
    for (std::size_t start = 0, end; (end = text.find('\n', start)) != std::string::npos;
         start = end + 1) {
        lines.push_back(text.substr(start, end - start));
    }
    EXPECT_EQ(lines.size(), 4u) << text;
    if (lines.size() != 4u) return {};
    return {lines[0] == "saved", lines[1], lines[2], lines[3]};
}

// A level in another form, which the user may write, with an older NAME~,
// in a folder that takes no new file: no NAME~ can be made there.
void plantLevelInAClosedFolder(const std::string& closed)
{
    makeFolder(closed);
    writeFile(closed + "/notes.lvl", kNotes);
    chmod((closed + "/notes.lvl").c_str(), 0666);  // the user may write the level itself
    writeFile(closed + "/notes.lvl~", kOlderCopy);
    chmod(closed.c_str(), 0555);
}

// Runs `step` in a child process where no recovery folder takes a copy: the
// state folder is a file, $TMPDIR is unset and /tmp is a read-only tmpfs in
// a mount namespace of the child's own (so the test's files must lie
// outside /tmp). False if the namespace can't be made.
bool runWithNoRecoveryFolder(const std::string& base, const std::function<bool()>& step)
{
    writeFile(base + "/state", "a file where the state folder would be");
    const EnvironmentSetting state("XDG_STATE_HOME", (base + "/state").c_str());
    const EnvironmentSetting tmpdir("TMPDIR", nullptr);
    return runInChildProcess(step, [] {
        return unshare(CLONE_NEWNS) == 0 &&
               mount("none", "/", nullptr, MS_REC | MS_PRIVATE, nullptr) == 0 &&
               mount("tmpfs", "/tmp", "tmpfs", MS_RDONLY, "size=16k") == 0;
    });
}

// A folder of the test's own outside /tmp, removed with what it holds.
struct FolderOutsideTmp {
    std::string path = "/var/tmp/gorvane-test-XXXXXX";
    FolderOutsideTmp()
    {
        if (mkdtemp(path.data()) == nullptr) path.clear();
        chmod(path.c_str(), 0755);
    }
    ~FolderOutsideTmp()
    {
        if (!path.empty()) std::filesystem::remove_all(path);
    }
};

}  // namespace

// A folder that takes no new file, so no NAME~ can be made: the level is
// written in place once its old contents are kept in a recovery copy,
// which stands in for the NAME~; no NAME~ is claimed, and the older NAME~
// that stood there stays as it was, needing no copy of its own.
TEST(ReplacedContents, AClosedFolderKeepsTheOldContentsInARecoveryCopyAndClaimsNoBackup)
{
    OwnRecoveryFolder recovery;
    TempFolder folder;
    const std::string closed = folder.file("read-only");
    plantLevelInAClosedFolder(closed);
    saveAsUnprivileged(closed + "/notes.lvl", folder.file("report"));
    const SaveReport report = readSaveReport(folder.file("report"));
    EXPECT_TRUE(report.saved);
    EXPECT_EQ(report.backup, "") << "no NAME~ could be made in a folder that takes no new file";
    EXPECT_EQ(report.olderBackupCopy, "") << "the older NAME~ was not replaced";
    EXPECT_EQ(readFile(closed + "/notes.lvl~"), kOlderCopy);
    EXPECT_EQ(readFile(report.oldContentsCopy), kNotes);
    EXPECT_EQ(recovery.onlyCopy(), kNotes);
    LevelGrid grid{};
    ASSERT_EQ(readLevel(folder.file("read-only/notes.lvl"), grid), LevelReadResult::read);
    EXPECT_EQ(readFile(closed + "/notes.lvl"), levelText(&grid)) << "written in place";
}

// The same folder where no recovery folder takes a copy: the old contents
// can't be kept anywhere, so the level is not written in place, the save
// fails, and it claims no copy at all.
TEST(ReplacedContents, AClosedFolderWithNoRecoveryFolderLeavesTheLevelAsItWas)
{
    if (geteuid() != 0) GTEST_SKIP() << "SKIPPED: a mount namespace needs root";
    FolderOutsideTmp base;
    ASSERT_FALSE(base.path.empty());
    const std::string closed = base.path + "/read-only";
    plantLevelInAClosedFolder(closed);
    ASSERT_TRUE(runWithNoRecoveryFolder(base.path, [&] {
        saveAsUnprivileged(closed + "/notes.lvl", base.path + "/report");
        return true;
    })) << "no mount namespace";
    const SaveReport report = readSaveReport(base.path + "/report");
    EXPECT_FALSE(report.saved);
    EXPECT_EQ(report.backup, "");
    EXPECT_EQ(report.olderBackupCopy, "");
    EXPECT_EQ(report.oldContentsCopy, "");
    EXPECT_EQ(readFile(closed + "/notes.lvl"), kNotes);
    EXPECT_EQ(readFile(closed + "/notes.lvl~"), kOlderCopy);
}

// A full disk: the NAME~ doesn't fit, so the save fails and claims none,
// the older NAME~ and the level stay as they were, and every copy the save
// does report is there.
TEST(ReplacedContents, AFullDiskClaimsNoBackup)
{
    OwnRecoveryFolder recovery;
    TempFolder folder;
    TinyDisk disk(folder.file("disk"), 64);
    if (!disk.mounted) GTEST_SKIP() << "SKIPPED: mounting a small tmpfs was refused (needs root)";
    const std::string level = disk.path + "/notes.lvl";
    writeFile(level, kNotes);
    writeFile(level + "~", kOlderCopy);
    LevelGrid grid{};
    LevelSave save = openedLevel(level, grid);
    fillDisk(disk.path);
    EXPECT_FALSE(writeLevel(level, grid, &save));
    EXPECT_EQ(save.kept.backupPath, "") << "the copy didn't fit on the disk";
    for (const std::string& copy : reportedCopies(save)) {
        EXPECT_TRUE(fileExists(copy)) << "claimed but not there: " << copy;
    }
    EXPECT_EQ(readFile(level + "~"), kOlderCopy);
    EXPECT_EQ(readFile(level), kNotes);
}

// Before NAME~ is replaced by other contents, what it held goes to a
// recovery copy; what holds nothing of anyone's (the same contents, an empty
// file, a link, a FIFO) needs none, and nothing there holds the save up.
TEST(ReplacedContents, AnOlderBackupIsKeptBeforeItIsReplaced)
{
    const std::string work = levelOfType(2);  // what the level holds: not the blank level
    const struct {
        const char* what;
        std::function<void(const std::string& copy, const std::string& victim)> plant;
        std::string kept;  // what the recovery copy holds, empty for none
    } cases[] = {
        {"other work",
         [](const std::string& copy, const std::string&) { writeFile(copy, kOlderCopy); },
         kOlderCopy},
        {"the same contents",
         [&](const std::string& copy, const std::string&) { writeFile(copy, work); }, ""},
        {"an empty file", [](const std::string& copy, const std::string&) { writeFile(copy, ""); },
         ""},
        {"a link to a file of the user's",
         [](const std::string& copy, const std::string& victim) {
             EXPECT_EQ(symlink(victim.c_str(), copy.c_str()), 0);
         },
         ""},
        {"a FIFO", [](const std::string& copy, const std::string&) { mkfifo(copy.c_str(), 0644); },
         ""},
    };
    for (const auto& c : cases) {
        OwnRecoveryFolder recovery;
        TempFolder folder;
        const std::string level = folder.file("newLevel.lvl");
        writeFile(level, work);
        writeFile(folder.file("victim"), "the user's own file");
        c.plant(level + "~", folder.file("victim"));
        LevelSave save;
        save.expected = {true, levelText(nullptr)};
        ASSERT_TRUE(writeBlankLevel(level, &save)) << c.what;
        EXPECT_EQ(readFile(level), levelText(nullptr)) << c.what;
        EXPECT_EQ(readFile(level + "~"), work) << c.what;
        EXPECT_EQ(save.kept.backupPath, level + "~") << c.what;
        EXPECT_EQ(readFile(folder.file("victim")), "the user's own file") << c.what;
        if (c.kept.empty()) {
            EXPECT_TRUE(recovery.copies().empty()) << c.what;
            EXPECT_EQ(save.kept.recoveryCopyOfBackupPath, "") << c.what;
        } else {
            EXPECT_EQ(recovery.onlyCopy(), c.kept) << c.what;
            EXPECT_EQ(readFile(save.kept.recoveryCopyOfBackupPath), c.kept) << c.what;
            EXPECT_EQ(modeOf(save.kept.recoveryCopyOfBackupPath), 0600u) << c.what;
            EXPECT_EQ(save.kept.recoveryCopyOfBackupPath.rfind(recovery.path() + "/newLevel.", 0),
                      0u)
                << save.kept.recoveryCopyOfBackupPath;
        }
    }
}

// A NAME~ the user may not read can't be kept, so it isn't replaced: the
// save fails, and the level stays as it was.
TEST(ReplacedContents, AnOlderBackupThatCannotBeReadStays)
{
    OwnRecoveryFolder recovery;
    TempFolder folder;
    const std::string shared = folder.file("shared");
    makeFolder(shared);
    chmod(shared.c_str(), 0777);
    const std::string level = shared + "/newLevel.lvl";
    // The saver's own level, so that the save replaces it and does not have
    // to write it in place.
    writeFile(level, levelOfType(2));
    ASSERT_EQ(chown(level.c_str(), kNobody, kNobody), 0);
    writeFile(level + "~", kOlderCopy);
    chmod((level + "~").c_str(), 0200);
    EXPECT_TRUE(runAsUnprivileged([&] {
        LevelSave save;
        save.expected = {true, levelText(nullptr)};
        return !writeBlankLevel(level, &save) && save.kept.backupPath.empty();
    }));
    EXPECT_EQ(readFile(level + "~"), kOlderCopy);
    EXPECT_EQ(readFile(level), levelOfType(2));
    EXPECT_TRUE(recovery.copies().empty());
}

// Each start without a path writes the blank level after keeping what was
// there as NAME~, and each quit saves the new work over the blank level: the
// level before the first start and the work of all three runs are all
// still somewhere.
TEST(ReplacedContents, ThreeStartsWithoutAPathKeepEveryLevel)
{
    OwnRecoveryFolder recovery;
    TempFolder folder;
    const std::string level = folder.file("newLevel.lvl");
    writeFile(level, levelOfType(9));
    for (int run = 1; run <= 3; ++run) {
        LevelSave start;
        start.expected = {true, levelText(nullptr)};
        ASSERT_TRUE(writeBlankLevel(level, &start)) << "start " << run;
        LevelSave quit;
        quit.expected = start.expected;
        ASSERT_TRUE(writeLevel(level, gridOfType(run), &quit)) << "quit " << run;
    }
    std::multiset<std::string> everything = {readFile(level), readFile(level + "~")};
    for (const std::string& name : recovery.copies()) {
        everything.insert(readFile(recovery.path() + "/" + name));
    }
    EXPECT_EQ(readFile(level), levelOfType(3));
    EXPECT_EQ(readFile(level + "~"), levelOfType(2));
    for (const int type : {9, 1, 2, 3}) {
        EXPECT_EQ(everything.count(levelOfType(type)), 1u) << "the level of type " << type;
    }
    EXPECT_EQ(everything.size(), 4u);
}

// A level the save will write in place (it says so by the flag; here set by
// hand) has its old contents copied to a recovery copy first, which then
// also stands in for a NAME~ that can't be made; a level whose contents
// can't be copied must not be written.
TEST(ReplacedContents, ALevelWrittenInPlaceIsCopiedFirst)
{
    const struct {
        const char* what;
        std::string contents;
        bool looks;        // a save that looks before it replaces
        bool tildeBarred;  // a folder stands where NAME~ would go
    } cases[] = {
        {"the editor's own form", levelOfType(4), true, false},
        {"without a look first", levelOfType(4), false, false},
        {"another form, with NAME~ made", kNotes, true, false},
        {"another form, with no NAME~ possible", kNotes, true, true},
    };
    for (const auto& c : cases) {
        OwnRecoveryFolder recovery;
        TempFolder folder;
        const std::string level = folder.file("shared.lvl");
        writeFile(level, c.contents);
        if (c.tildeBarred) makeFolder(level + "~");
        LevelGrid grid{};
        LevelSave save = openedLevel(level, grid);
        SaveFile file;
        ASSERT_EQ(file.begin(level), FileResult::done) << c.what;
        const FoundLevel found{file.targetPath(), file.targetExisted(), true};
        EXPECT_TRUE(keepWhatTheSaveReplaces(found, c.looks ? &save.expected : nullptr, save.kept))
            << c.what;
        file.cancel();
        EXPECT_EQ(recovery.onlyCopy(), c.contents) << c.what;
        if (!c.looks) continue;
        EXPECT_EQ(readFile(save.kept.recoveryCopyOfLevelPath), c.contents) << c.what;
        EXPECT_EQ(modeOf(save.kept.recoveryCopyOfLevelPath), 0600u) << c.what;
        const bool tildeWanted = c.contents == kNotes && !c.tildeBarred;
        EXPECT_EQ(save.kept.backupPath, tildeWanted ? level + "~" : "") << c.what;
    }
}

// A level the user may write but not read, in a folder that takes no new
// file of theirs: the save begins to write it in place, but its contents
// can't be kept, so it must not be written, and no copy is made.
TEST(ReplacedContents, AWriteOnlyLevelIsNotWrittenInPlace)
{
    OwnRecoveryFolder recovery;
    TempFolder folder;
    const std::string level = folder.file("write-only.lvl");
    writeFile(level, kNotes);
    chmod(level.c_str(), 0622);
    EXPECT_TRUE(runAsUnprivileged([&] {
        SaveFile file;
        if (file.begin(level) != FileResult::done) return false;
        const FoundLevel found{file.targetPath(), file.targetExisted(), true};
        KeptCopies unreported;
        const bool kept = keepWhatTheSaveReplaces(found, nullptr, unreported);
        file.cancel();
        return !kept;
    })) << "the save did not begin in place, or kept what it could not read";
    EXPECT_TRUE(recovery.copies().empty());
    EXPECT_EQ(readFile(level), kNotes);
}

// Where no recovery folder takes a copy (here /tmp is read-only, in a mount
// namespace of the test's own), nothing claims one, and a level to be
// written in place is not.
TEST(ReplacedContents, NoRecoveryFolderAnywhereIsToldAsSuch)
{
    if (geteuid() != 0) GTEST_SKIP() << "SKIPPED: a mount namespace needs root";
    // The test's files lie outside /tmp, which is covered.
    FolderOutsideTmp base;
    ASSERT_FALSE(base.path.empty());
    const std::string level = base.path + "/level.lvl";
    writeFile(level, kNotes);
    const bool outcome = runWithNoRecoveryFolder(base.path, [&] {
        SaveFile file;
        if (file.begin(level) != FileResult::done) return false;
        const FoundLevel found{file.targetPath(), file.targetExisted(), true};
        LevelSave save;
        const bool kept = keepWhatTheSaveReplaces(found, &save.expected, save.kept);
        file.cancel();
        return !kept && save.kept.recoveryCopyOfLevelPath.empty() &&
               writeRecoveryCopy(level, gridOfType(1)).empty();
    });
    EXPECT_TRUE(outcome);
    EXPECT_EQ(readFile(level), kNotes);
}

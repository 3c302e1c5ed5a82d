// Saving under real faults: a disk that is full, and a save killed at random
// moments. The old level must survive whole, and no temporary file may pile up.
#include <gtest/gtest.h>

#include <cstdlib>
#include <set>

#include "killed_saves.h"
#include "save/file_names.h"
#include "save/level_save.h"
#include "temp_folder.h"
#include "test_levels.h"
#include "tiny_disk.h"
#include "traced_calls.h"

TEST(SaveFaults, AFullDiskKeepsTheOldLevel)
{
    TempFolder folder;
    TinyDisk disk(folder.file("disk"), 64);
    if (!disk.mounted) GTEST_SKIP() << "SKIPPED: mounting a small tmpfs was refused (needs root)";
    const std::string path = disk.path + "/level.lvl";
    ASSERT_TRUE(writeLevel(path, gridOfType(3)));
    fillDisk(disk.path);

    EXPECT_FALSE(writeLevel(path, gridOfType(4)));
    EXPECT_TRUE(levelStream.fail());
    EXPECT_FALSE(writeBlankLevel(path));
    EXPECT_EQ(readFile(path), levelOfType(3));
    EXPECT_EQ(temporaryFilesIn(disk.path, "level.lvl"), 0);

    unlink((disk.path + "/filler").c_str());
    EXPECT_TRUE(writeLevel(path, gridOfType(4))) << "saving works again once there is room";
    EXPECT_EQ(readFile(path), levelOfType(4));
}

// A process saving two levels in turn is killed at random moments, many
// times. Whatever moment it dies at, the file is one of the two whole levels.
TEST(SaveFaults, AKilledSaveNeverLeavesADamagedLevel)
{
    TempFolder folder;
    const std::string path = folder.file("level.lvl");
    ASSERT_TRUE(writeLevel(path, gridOfType(1)));
    killSavesAtRandom({SAVE_LOOP_PATH, path}, path, levelOfType(1), levelOfType(6), 150,
                      std::chrono::microseconds(1), 20000);
    if (HasFatalFailure()) return;
    ASSERT_TRUE(writeLevel(path, gridOfType(2)));
    EXPECT_EQ(temporaryFilesIn(folder.path, "level.lvl"), 0) << "the next save cleans up";
}

namespace {

// The calls of a trace that say which file is synced and renamed where.
const char* const kFileCalls =
    "open,openat,fsync,fdatasync,rename,renameat,renameat2,close,dup,dup2,dup3";

// The system calls of one save of a level over an older one at `path`, in
// the folder, as strace saw them. Empty, with a failure reported, if the
// traced save failed.
std::string traceOfOneSave(const TempFolder& folder, const std::string& path)
{
    EXPECT_TRUE(writeLevel(path, gridOfType(1)));
    const std::string trace = folder.file("trace");
    const std::string command =
        tracedCommand("'" SAVE_LOOP_PATH "' '" + path + "' 1 >/dev/null", kFileCalls, trace);
    const bool saved = std::system(command.c_str()) == 0 && readFile(path) == levelOfType(1);
    EXPECT_TRUE(saved) << command;
    return saved ? readFile(trace) : std::string();
}

}  // namespace

// A crash or a power cut just after a save must find the new level or the
// old one, never an empty file: the new contents reach the disk (fsync)
// before the rename puts them under the level's name. Checked on a trace of
// the system calls of one save: the file renamed onto the level was synced,
// through any descriptor open on it, before the rename.
TEST(SaveFaults, TheNewLevelIsOnDiskBeforeItIsRenamedIntoPlace)
{
    if (!straceInstalled())
        GTEST_SKIP() << "SKIPPED: strace is not installed (./test.sh installs it)";
    TempFolder folder;
    const std::string path = folder.file("level.lvl");
    const std::string trace = traceOfOneSave(folder, path);
    ASSERT_FALSE(trace.empty());

    OpenFiles open;
    std::set<std::string> synced;
    bool renamed = false;
    for (const TracedCall& call : readTrace(trace)) {
        follow(open, call);
        if (isSync(call)) {
            synced.insert(fileNameOf(fileOf(open, call.first)));
        } else if (isRename(call)) {
            const std::string from = quotedName(call.line);
            if (fileNameOf(quotedName(call.line, 1)) != "level.lvl") continue;
            renamed = true;
            EXPECT_EQ(synced.count(fileNameOf(from)), 1u)
                << from << " was renamed onto the level before it was synced";
        }
    }
    EXPECT_TRUE(renamed) << "no rename onto the level in the trace";
}

// A power cut soon after a save must not bring the old level back: the
// rename that puts the new level under its name is itself on disk only
// once the folder is synced. Checked on a trace of the system calls of one
// save.
TEST(SaveFaults, TheFolderIsSyncedAfterTheNewLevelIsRenamedIntoIt)
{
    if (!straceInstalled())
        GTEST_SKIP() << "SKIPPED: strace is not installed (./test.sh installs it)";
    TempFolder folder;
    const std::string path = folder.file("level.lvl");
    const std::string trace = traceOfOneSave(folder, path);
    ASSERT_FALSE(trace.empty());

    // The rename onto the level, and a sync through a descriptor open on
    // the folder after it.
    OpenFiles open;
    bool renamed = false;
    bool syncedAfter = false;
    for (const TracedCall& call : readTrace(trace)) {
        follow(open, call);
        if (isRename(call) && call.line.find("\"level.lvl\"") != std::string::npos) {
            renamed = true;
        } else if (isSync(call) && renamed && fileOf(open, call.first) == folder.path) {
            syncedAfter = true;
        }
    }
    EXPECT_TRUE(renamed) << "no rename onto the level in the trace:\n" << trace;
    EXPECT_TRUE(syncedAfter) << "the folder was not synced after the rename:\n" << trace;
}

// A working copy's versions cost the disk as few syncs as a whole copy
// allows. Each version's file is synced before its rename, so the copy's
// name always holds a whole version. A version over the last one syncs the
// folder too, but before its rename, not after: that makes the name of the
// version before durable (on ext4 at no cost, the file's sync having just
// committed the folder's changes), and leaves the newest name to the next
// version, or to the sync of its name once the changes stop. Only the
// first version, a new name, syncs the folder after its rename. Checked on
// a trace of three versions and the name's sync: F the version's file
// synced, D the folder synced, R the rename onto the copy's name.
TEST(SaveFaults, AWorkingCopysVersionsSyncTheFolderBeforeTheirRenameNotAfter)
{
    if (!straceInstalled())
        GTEST_SKIP() << "SKIPPED: strace is not installed (./test.sh installs it)";
    TempFolder folder;
    const std::string recovery = folder.file("state/gorvane-editor");
    ASSERT_EQ(std::system(("mkdir -p -m 700 '" + recovery + "'").c_str()), 0);
    const std::string tracePath = folder.file("trace");
    const std::string command =
        "XDG_STATE_HOME='" + folder.file("state") + "' " +
        tracedCommand("'" WORKING_COPY_LOOP_PATH "' '" + folder.file("castle.lvl") + "' 3 >'" +
                          folder.file("copy") + "'",
                      kFileCalls, tracePath);
    ASSERT_EQ(std::system(command.c_str()), 0) << command;
    std::string copy = readFile(folder.file("copy"));
    copy = fileNameOf(copy.substr(0, copy.find('\n')));
    ASSERT_FALSE(copy.empty());
    const std::string trace = readFile(tracePath);

    OpenFiles open;
    std::string steps;
    for (const TracedCall& call : readTrace(trace)) {
        follow(open, call);
        if (isSync(call)) {
            const std::string file = fileOf(open, call.first);
            if (file == recovery || file == ".") steps += 'D';
            if (fileNameOf(file).rfind("." + copy, 0) == 0) steps += 'F';
        } else if (isRename(call) && call.line.find("\"" + copy + "\"") != std::string::npos) {
            steps += 'R';
        }
    }
    EXPECT_EQ(steps,
              "FRD"
              "FDR"
              "FDR"
              "D")
        << trace;
}

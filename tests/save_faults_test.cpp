// Saving under real faults: a disk that is full, and a save killed at random
// moments. The old level must survive whole, and no temporary file may pile up.
#include <gtest/gtest.h>

#include <cstdlib>
#include <map>
#include <regex>
#include <set>
#include <sstream>

#include "killed_saves.h"
#include "save/file_names.h"
#include "save/level_save.h"
#include "temp_folder.h"
#include "test_levels.h"
#include "tiny_disk.h"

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

// One call of a trace as strace writes it: its name, its first argument
// where that is a descriptor (-1 otherwise), and what it returned.
struct TracedCall {
    std::string name;
    int first = -1;
    int value = -1;
};

bool readTracedCall(const std::string& line, TracedCall& traced)
{
    static const std::regex call(R"(^(\w+)\((\d+|AT_FDCWD)?.*= (-?\d+))");
    std::smatch got;
    if (!std::regex_search(line, got, call)) return false;
    traced.name = got[1];
    traced.first = got[2].matched && got[2] != "AT_FDCWD" ? std::stoi(got[2]) : -1;
    traced.value = std::stoi(got[3]);
    return true;
}

bool straceInstalled()
{
    return std::system("command -v strace >/dev/null 2>&1") == 0;
}

// The system calls of one save of a level over an older one at `path`, in
// the folder, as strace saw them: opens, syncs, renames, closes and dups.
// Empty, with a failure reported, if the traced save failed.
std::string traceOfOneSave(const TempFolder& folder, const std::string& path)
{
    EXPECT_TRUE(writeLevel(path, gridOfType(1)));
    const std::string trace = folder.file("trace");
    // The leak check of a sanitizer build can't run under a tracer.
    const std::string command =
        "ASAN_OPTIONS=${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=0 strace -qq -o '" + trace +
        "' -e trace=open,openat,fsync,fdatasync,rename,renameat,renameat2,close,dup,dup2,dup3 "
        "'" SAVE_LOOP_PATH "' '" +
        path + "' 1 >/dev/null";
    const bool saved = std::system(command.c_str()) == 0 && readFile(path) == levelOfType(1);
    EXPECT_TRUE(saved) << command;
    return saved ? readFile(trace) : std::string();
}

// The first quoted name in a traced call.
std::string quotedName(const std::string& line, std::size_t from = 0)
{
    const std::size_t open = line.find('"', from);
    const std::size_t close = open == std::string::npos ? open : line.find('"', open + 1);
    return close == std::string::npos ? "" : line.substr(open + 1, close - open - 1);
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

    // Which file each descriptor is open on, by the name it was opened by
    // (a descriptor reopened through /proc/self/fd/N is the same file).
    std::map<int, std::string> openOn;
    std::set<std::string> synced;
    bool renamed = false;
    std::istringstream lines(trace);
    const std::regex result(R"(= (-?\d+))");
    for (std::string line; std::getline(lines, line);) {
        std::smatch got;
        const bool hasResult = std::regex_search(line, got, result);
        const int value = hasResult ? std::stoi(got[1]) : -1;
        const std::size_t call = line.find('(');
        const std::string name = line.substr(0, call);
        const std::size_t argument = call + 1;
        if ((name == "openat" || name == "open") && value >= 0) {
            std::string file = quotedName(line);
            if (file.rfind("/proc/self/fd/", 0) == 0) {
                file = openOn[std::stoi(file.substr(14))];
            }
            openOn[value] = fileNameOf(file);
        } else if ((name == "fsync" || name == "fdatasync") && value == 0) {
            synced.insert(openOn[std::stoi(line.substr(argument))]);
        } else if (name.rfind("dup", 0) == 0 && value >= 0) {
            openOn[value] = openOn[std::stoi(line.substr(argument))];
        } else if (name.rfind("rename", 0) == 0 && value == 0) {
            const std::string from = quotedName(line);
            const std::string to = quotedName(line, line.find('"', line.find('"') + 1) + 1);
            if (fileNameOf(to) != "level.lvl") continue;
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

    // The descriptors open on the folder, the rename onto the level through
    // one of them, and a sync through one before the save lets go of it.
    std::map<int, bool> onFolder;
    bool renamed = false;
    bool syncedAfter = false;
    std::istringstream lines(trace);
    for (std::string line; std::getline(lines, line);) {
        TracedCall traced;
        if (!readTracedCall(line, traced)) continue;
        const std::string& name = traced.name;
        const int first = traced.first;
        const int value = traced.value;
        if ((name == "open" || name == "openat") && value >= 0) {
            onFolder[value] = line.find("\"" + folder.path + "\"") != std::string::npos;
        } else if (name.rfind("dup", 0) == 0 && value >= 0) {
            onFolder[value] = onFolder[first];
        } else if (name == "close") {
            onFolder.erase(first);
        } else if (name.rfind("rename", 0) == 0 && value == 0 &&
                   line.find("\"level.lvl\"") != std::string::npos) {
            renamed = true;
        } else if ((name == "fsync" || name == "fdatasync") && value == 0 && renamed &&
                   onFolder[first]) {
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
        "ASAN_OPTIONS=${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=0 XDG_STATE_HOME='" +
        folder.file("state") + "' strace -qq -o '" + tracePath +
        "' -e trace=open,openat,fsync,fdatasync,rename,renameat,renameat2,close,dup,dup2,dup3 "
        "'" WORKING_COPY_LOOP_PATH "' '" +
        folder.file("castle.lvl") + "' 3 >'" + folder.file("copy") + "'";
    ASSERT_EQ(std::system(command.c_str()), 0) << command;
    std::string copy = readFile(folder.file("copy"));
    copy = fileNameOf(copy.substr(0, copy.find('\n')));
    ASSERT_FALSE(copy.empty());
    const std::string trace = readFile(tracePath);

    // Which file each descriptor is open on, by its name in the folder;
    // the folder itself by "/".
    std::map<int, std::string> openOn;
    std::string steps;
    std::istringstream lines(trace);
    for (std::string line; std::getline(lines, line);) {
        TracedCall traced;
        if (!readTracedCall(line, traced)) continue;
        const std::string& name = traced.name;
        const int first = traced.first;
        const int value = traced.value;
        if ((name == "open" || name == "openat") && value >= 0) {
            std::string file = quotedName(line);
            if (file.rfind("/proc/self/fd/", 0) == 0) file = openOn[std::stoi(file.substr(14))];
            openOn[value] = file == recovery || file == "." ? "/" : fileNameOf(file);
        } else if (name.rfind("dup", 0) == 0 && value >= 0) {
            openOn[value] = openOn[first];
        } else if (name == "close") {
            openOn.erase(first);
        } else if ((name == "fsync" || name == "fdatasync") && value == 0) {
            if (openOn[first] == "/") steps += 'D';
            if (openOn[first].rfind("." + copy, 0) == 0) steps += 'F';
        } else if (name.rfind("rename", 0) == 0 && value == 0 &&
                   line.find("\"" + copy + "\"") != std::string::npos) {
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

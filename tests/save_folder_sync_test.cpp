// A power cut soon after a save must not bring the old level back: the
// rename that puts the new level under its name is itself on disk only
// once the folder is synced. Checked on a trace of the system calls of one
// save, as the save into place is checked in save_faults_test.cpp.
#include <gtest/gtest.h>

#include <cstdlib>
#include <map>
#include <regex>
#include <sstream>

#include "save/level_save.h"
#include "temp_folder.h"
#include "test_levels.h"

TEST(SaveFaults, TheFolderIsSyncedAfterTheNewLevelIsRenamedIntoIt)
{
    if (std::system("command -v strace >/dev/null 2>&1") != 0) {
        GTEST_SKIP() << "SKIPPED: strace is not installed (./test.sh installs it)";
    }
    TempFolder folder;
    const std::string path = folder.file("level.lvl");
    ASSERT_TRUE(writeLevel(path, gridOfType(1)));
    const std::string trace = folder.file("trace");
    // The leak check of a sanitizer build can't run under a tracer.
    const std::string command =
        "ASAN_OPTIONS=${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=0 strace -qq -o '" + trace +
        "' -e trace=open,openat,fsync,fdatasync,rename,renameat,renameat2,close,dup,dup2,dup3 "
        "'" SAVE_LOOP_PATH "' '" +
        path + "' 1 >/dev/null";
    ASSERT_EQ(std::system(command.c_str()), 0) << command;
    EXPECT_EQ(readFile(path), levelOfType(1));

    // The descriptors open on the folder, the rename onto the level through
    // one of them, and a sync through one before the save lets go of it.
    std::map<int, bool> onFolder;
    bool renamed = false;
    bool syncedAfter = false;
    std::istringstream lines(readFile(trace));
    const std::regex call(R"(^(\w+)\((\d+|AT_FDCWD)?.*= (-?\d+))");
    for (std::string line; std::getline(lines, line);) {
        std::smatch got;
        if (!std::regex_search(line, got, call)) continue;
        const std::string name = got[1];
        const int first = got[2].matched && got[2] != "AT_FDCWD" ? std::stoi(got[2]) : -1;
        const int value = std::stoi(got[3]);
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
    EXPECT_TRUE(renamed) << "no rename onto the level in the trace:\n" << readFile(trace);
    EXPECT_TRUE(syncedAfter) << "the folder was not synced after the rename:\n" << readFile(trace);
}

// The quit when the editor has run out of room, on a POSIX system: what was
// set aside at the start (memory, descriptors) lets the save be made; a
// message box is tried only where there is room for the toolkit; and a
// toolkit that aborts the process while the box shows ends it with the
// save's status.
#include <signal.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <optional>

#include "editor_session.h"
#include "environment_setting.h"
#include "process_status.h"

namespace {

#if defined(__SANITIZE_ADDRESS__)
constexpr bool kAddressSanitizer = true;
#else
constexpr bool kAddressSanitizer = false;
#endif

// No room left for the running editor beyond what it holds now: its
// address space at its size, its heap full ("heap", for an editor started
// with the memory that runs out), or its descriptors at their count, less
// `fewerDescriptors`.
void leaveNoRoom(pid_t pid, const std::string& resource, int fewerDescriptors = 0)
{
    if (resource == "heap") {
        ASSERT_EQ(kill(pid, SIGUSR2), 0);
        return;
    }
    const unsigned long long value =
        resource == "as" ? std::stoull(statusField(pid, "VmSize")) * 1024
                         : static_cast<unsigned long long>(openDescriptors(pid) - fewerDescriptors);
    const std::string command = "prlimit --pid " + std::to_string(pid) + " --" + resource + "=" +
                                std::to_string(value) + ":" + std::to_string(value);
    ASSERT_EQ(std::system(command.c_str()), 0) << command;
}

// The sanitizer's shadow memory makes an address-space limit meaningless,
// and its allocator is the one the heap's end can't be put in front of.
bool limitMeansNothing(const std::string& resource)
{
    return (resource == "as" || resource == "heap") && kAddressSanitizer;
}

// True if the process shows a message box before it ends.
bool showsABox(EditorRun& run)
{
    bool shown = false;
    waitUntil(
        [&] {
            for (XWindow each : windowsOfProcess(run.pid)) {
                if (isMessageBox(windowFacts(each))) shown = true;
            }
            return shown || !isRunning(run);
        },
        kPatience);
    return shown;
}

}  // namespace

class QuitReservePosix : public Editor {
protected:
    // The editor started as by start(); for the "heap" case with the
    // memory that runs out preloaded.
    void startFor(const std::string& resource, const std::string& level)
    {
        std::optional<EnvironmentSetting> preload;
        if (resource == "heap") preload.emplace("LD_PRELOAD", MEMORY_RUN_OUT_PATH);
        start({level}, false, work.file("errors.log"));
    }
};

// The quit comes once the editor has no memory or no descriptors left, on
// a level in the editor's own form and on one in another (whose save keeps
// it as NAME~ first): the save is made all the same, with what was set
// aside, and the editor ends as after any save.
TEST_F(QuitReservePosix, AQuitWithNoRoomLeftSavesTheLevel)
{
    struct Case {
        const char* resource;
        bool ownForm;
    };
    for (const Case& c : {Case{"as", true}, Case{"as", false}, Case{"heap", true},
                          Case{"heap", false}, Case{"nofile", true}, Case{"nofile", false}}) {
        const std::string resource = c.resource;
        if (limitMeansNothing(resource)) continue;
        SCOPED_TRACE(resource + (c.ownForm ? ", own form" : ", another form"));
        const std::string original = levelWith(7, 7, '3');
        const std::string onDisk = c.ownForm ? original : withCrLf(original);
        writeFile(work.file("levels/castle.lvl"), onDisk);
        std::remove(work.file("levels/castle.lvl~").c_str());
        startFor(resource, "levels/castle.lvl");
        waitForFirstFrame();
        editFirstCell();
        waitForCopies({withFirstCellRaised(original)});
        leaveNoRoom(run.pid, resource);
        tapKey("Escape");
        EXPECT_EQ(waitForExit(run, kPatience), 0) << readFile(work.file("errors.log"));
        EXPECT_EQ(readFile(work.file("levels/castle.lvl")), withFirstCellRaised(original));
        EXPECT_EQ(readFile(work.file("levels/castle.lvl~")), c.ownForm ? "" : onDisk);
        EXPECT_TRUE(recoveryCopies().empty());
    }
}

// A save that fails once no memory is left, or with fewer descriptors free
// than the toolkit is sure to need (what was set aside is enough for the
// save, not for a box as well): the recovery copy is made, and no box is
// tried, which the toolkit might not make, or end the process over;
// standard error alone says where the work is.
TEST_F(QuitReservePosix, NoRoomForABoxLeavesTheMessageToStandardError)
{
    const struct {
        const char* resource;
        int fewerDescriptors;
    } cases[] = {{"as", 0}, {"heap", 0}, {"nofile", 8}};
    for (const auto& noRoom : cases) {
        const std::string resource = noRoom.resource;
        if (limitMeansNothing(resource)) continue;
        SCOPED_TRACE(resource);
        for (const std::string& copy : recoveryCopies()) std::remove(copy.c_str());
        // A new level in a folder that isn't there: the save fails as the
        // editor's own user (whose limits the test may set).
        const std::string original = blankLevel();
        startFor(resource, "levels/missing/new.lvl");
        waitForFirstFrame();
        editFirstCell();
        waitForCopies({withFirstCellRaised(original)});
        leaveNoRoom(run.pid, resource, noRoom.fewerDescriptors);
        tapKey("Escape");
        EXPECT_FALSE(showsABox(run)) << "a box without room for it";
        EXPECT_EQ(waitForExit(run, kPatience), 1);
        const std::vector<std::string> copies = recoveryCopies();
        ASSERT_EQ(copies.size(), 1u);
        EXPECT_EQ(readFile(copies[0]), withFirstCellRaised(original));
        EXPECT_EQ(readFile(work.file("errors.log")),
                  "Failed to save level file \"levels/missing/new.lvl\"! The level was kept in \"" +
                      copies[0] + "\".\n");
    }
}

// The toolkit ends a process that can't get what it needs (memory, a pipe)
// with SIGABRT or SIGTRAP; while the failure box shows, that ends the
// editor with the failed save's status all the same.
TEST_F(QuitReservePosix, AnAbortWhileTheBoxShowsKeepsTheSavesStatus)
{
    for (const int signal : {SIGABRT, SIGTRAP}) {
        SCOPED_TRACE(strsignal(signal));
        for (const std::string& copy : recoveryCopies()) std::remove(copy.c_str());
        editALockedLevelAndQuit(true);
        ASSERT_NE(waitForMessageBox(run, kPatience), 0u) << "no message box";
        kill(run.pid, signal);
        EXPECT_EQ(waitForExit(run, kPatience), 1);
        EXPECT_EQ(recoveryCopies().size(), 1u);
    }
}

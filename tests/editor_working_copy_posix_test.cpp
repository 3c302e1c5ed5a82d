// The working copy where only a POSIX system has the case: a reader's lock
// that holds the save up while the session kills the editor, running out
// of memory or of descriptors at the quit, and the syncs of the copy's
// folder as strace sees them.
#include <fcntl.h>
#include <signal.h>
#include <sys/file.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <thread>

#include "editor_session.h"
#include "process_status.h"
#include "started_process.h"
#include "traced_calls.h"
#include "traced_process.h"

namespace {

// Another user's process that reads the level and holds a shared lock on it
// (as `flock -s` does), until the test ends.
struct ReaderLock {
    pid_t pid = -1;

    // In a process group of its own, so that flock's child goes with it.
    explicit ReaderLock(const std::string& path)
        : pid(startProcess({"/usr/bin/setpriv", "--reuid=65534", "--regid=65534", "--clear-groups",
                            "/usr/bin/flock", "-s", path, "/bin/sleep", "600"},
                           [] { setpgid(0, 0); }))
    {
    }
    ~ReaderLock() { killProcess(pid); }
};

// True once someone holds a lock on the file that an exclusive one can't
// pass.
bool lockedByOther(const std::string& path)
{
    const int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC);
    const bool locked = fd >= 0 && flock(fd, LOCK_EX | LOCK_NB) != 0;
    if (fd >= 0) close(fd);
    return locked;
}

// Runs prlimit on the editor: no room left beyond what it has now.
void limitTo(pid_t pid, const std::string& resource, unsigned long long value)
{
    const std::string command = "prlimit --pid " + std::to_string(pid) + " --" + resource + "=" +
                                std::to_string(value) + ":" + std::to_string(value);
    ASSERT_EQ(std::system(command.c_str()), 0) << command;
}

// True once a trace (strace -f: each line after the thread's number) shows
// a thread whose syncs were refused waiting again, after the last of them:
// its version has failed in every folder it tried.
bool writerWaitsAfterRefusedSyncs(const std::string& trace)
{
    std::string writer;
    bool waits = false;
    std::istringstream lines(trace);
    for (std::string line; std::getline(lines, line);) {
        const std::string thread = line.substr(0, line.find(' '));
        if (line.find("(INJECTED)") != std::string::npos) {
            writer = thread;
            waits = false;
        } else if (thread == writer && line.find("futex(") != std::string::npos &&
                   line.find("FUTEX_WAIT") != std::string::npos) {
            waits = true;
        }
    }
    return waits;
}

#if defined(__SANITIZE_ADDRESS__)
constexpr bool kAddressSanitizer = true;
#else
constexpr bool kAddressSanitizer = false;
#endif

}  // namespace

// The editor run as a user runs it (editor_session.h), for this file's tests.
class EditorWorkingCopyPosix : public Editor {
protected:
    // Another user's reader of levels/castle.lvl, holding its lock.
    std::unique_ptr<ReaderLock> reader;

    // Writes `original` as levels/castle.lvl, readable by all, has another
    // user's reader hold its lock, then starts the editor on it and makes a
    // change: the save at quit will wait for the reader.
    void editWhileAReaderHoldsTheLevel(const std::string& original)
    {
        writeFile(work.file("levels/castle.lvl"), original);
        chmod(work.file("levels/castle.lvl").c_str(), 0644);
        reader = std::make_unique<ReaderLock>(work.file("levels/castle.lvl"));
        ASSERT_TRUE(
            waitUntil([&] { return lockedByOther(work.file("levels/castle.lvl")); }, kPatience));
        start({"levels/castle.lvl"});
        waitForFirstFrame();
        editFirstCell();
    }

    // Starts the editor on levels/castle.lvl, makes a change, then leaves it
    // no room: its address space limited to what it uses ("as"), or its
    // descriptors to those it has open ("nofile").
    void startEditedWithNothingLeft(const std::string& resource)
    {
        std::remove(work.file("errors.log").c_str());
        start({"levels/castle.lvl"}, false, work.file("errors.log"));
        waitForFirstFrame();
        editFirstCell();
        if (resource == "as") {
            limitTo(run.pid, "as", std::stoull(statusField(run.pid, "VmSize")) * 1024);
        } else {
            limitTo(run.pid, "nofile", static_cast<unsigned long long>(openDescriptors(run.pid)));
        }
    }
};

// A session ends the editor while another user's reader holds the level's
// lock: SIGTERM, then SIGKILL a few seconds later, while the save still
// waits for the lock. The edit, made just before, is in the working copy.
TEST_F(EditorWorkingCopyPosix, AKillWhileTheSaveWaitsForAReadersLockCostsNoWork)
{
    const std::string original = levelWith(7, 7, '3');
    ASSERT_NO_FATAL_FAILURE(editWhileAReaderHoldsTheLevel(original));
    kill(run.pid, SIGTERM);
    std::this_thread::sleep_for(std::chrono::seconds(3));
    kill(run.pid, SIGKILL);
    waitForExit(run, kPatience);

    EXPECT_EQ(readFile(work.file("levels/castle.lvl")), original);
    const std::vector<std::string> copies = recoveryCopies();
    ASSERT_EQ(copies.size(), 1u);
    EXPECT_EQ(readFile(copies[0]), withFirstCellRaised(original));
}

// A version whose writing failed (every sync of the writer's refused, in
// every folder) is written again before the save at quit waits for
// anything: killed while the save waits for a reader's lock, the editor
// leaves the last change in its working copy.
TEST_F(EditorWorkingCopyPosix, AFailedVersionIsWrittenBeforeTheSaveWaits)
{
    if (!straceInstalled()) GTEST_SKIP() << "SKIPPED: strace is not installed";
    const std::string original = levelWith(7, 7, '3');
    ASSERT_NO_FATAL_FAILURE(editWhileAReaderHoldsTheLevel(original));
    ASSERT_TRUE(waitForCopies({withFirstCellRaised(original)})) << "no working copy";
    {
        const std::string tracePath = work.file("trace");
        const TracedProcess refusedSyncs(
            run.pid, {"-o", tracePath, "-e", "trace=fsync,fdatasync,futex", "-e",
                      "inject=fsync,fdatasync:error=EIO"});
        ASSERT_TRUE(waitUntil([&] { return everyThreadTraced(run.pid); }, kPatience));
        raiseFirstCell();
        ASSERT_TRUE(
            waitUntil([&] { return writerWaitsAfterRefusedSyncs(readFile(tracePath)); }, kPatience))
            << "the version was never tried\n"
            << readFile(tracePath);
    }
    kill(run.pid, SIGTERM);
    // (Once the lock's wait runs out, the failed save would keep the work
    // in a dated recovery copy: too late for a kill meanwhile.)
    ASSERT_TRUE(waitForCopies({withFirstCell(original, '2')}));
    // The working copy's name, not a dated recovery copy's.
    const std::vector<std::string> copies = recoveryCopies();
    ASSERT_EQ(copies.size(), 1u);
    EXPECT_NE(copies[0].find("/castle.unsaved-"), std::string::npos)
        << copies[0] << ": the save waited with the last change in no copy";
    kill(run.pid, SIGKILL);
    waitForExit(run, kPatience);
    EXPECT_EQ(readFile(work.file("levels/castle.lvl")), original);
}

// The quit comes once the editor has no room left, in memory or in
// descriptors, for a level in the editor's own form and for one in another
// (whose save must keep it as NAME~ first). The save uses what was set aside
// for it at the start: the level is saved, and the editor ends with status 0.
TEST_F(EditorWorkingCopyPosix, AQuitWithNothingLeftSavesTheLevelAndEnds)
{
    struct Case {
        const char* resource;
        bool ownForm;
    };
    for (const Case& c :
         {Case{"as", true}, Case{"as", false}, Case{"nofile", true}, Case{"nofile", false}}) {
        const std::string resource = c.resource;
        // The sanitizer's shadow memory makes an address-space limit meaningless.
        if (resource == "as" && kAddressSanitizer) continue;
        SCOPED_TRACE(resource + (c.ownForm ? ", own form" : ", another form"));
        const std::string original = levelWith(7, 7, '3');
        writeFile(work.file("levels/castle.lvl"), c.ownForm ? original : withCrLf(original));
        std::remove(work.file("levels/castle.lvl~").c_str());
        startEditedWithNothingLeft(resource);
        tapKey("Escape");
        // What the save needs was set aside at the start: it saves, and
        // the editor ends with no message box to answer.
        EXPECT_EQ(waitForExit(run, kPatience), 0) << readFile(work.file("errors.log"));
        EXPECT_EQ(readFile(work.file("levels/castle.lvl")), withFirstCellRaised(original))
            << readFile(work.file("errors.log"));
        if (!c.ownForm) {
            EXPECT_EQ(readFile(work.file("levels/castle.lvl~")), withCrLf(original));
        }
    }
}

// The same quit, where the level can't be written (it has no write bit):
// the save fails into a recovery copy, which the message names, and the
// editor ends with status 1. A message box shows where the limit leaves
// room for one: the quit gave back the descriptors it set aside, but no
// memory is left for a box.
TEST_F(EditorWorkingCopyPosix, AQuitWithNothingLeftKeepsTheWorkOfAReadOnlyLevel)
{
    struct Case {
        const char* resource;
        bool boxShown;
    };
    for (const Case& c : {Case{"as", false}, Case{"nofile", true}}) {
        const std::string resource = c.resource;
        // The sanitizer's shadow memory makes an address-space limit meaningless.
        if (resource == "as" && kAddressSanitizer) continue;
        SCOPED_TRACE(resource);
        const std::string original = levelWith(7, 7, '3');
        const std::string level = work.file("levels/castle.lvl");
        std::remove(level.c_str());
        writeFile(level, original);
        chmod(level.c_str(), 0444);
        startEditedWithNothingLeft(resource);
        tapKey("Escape");
        if (c.boxShown) {
            EXPECT_TRUE(answerMessageBox(run, kPatience)) << "no message box";
        }
        // A box where none is wanted keeps the editor from ending.
        EXPECT_EQ(waitForExit(run, kPatience), 1);
        const std::string log = readFile(work.file("errors.log"));
        const std::string kept = "The level was kept in \"";
        const std::size_t at = log.find(kept);
        ASSERT_NE(at, std::string::npos) << log;
        const std::size_t from = at + kept.size();
        const std::string copy = log.substr(from, log.find('"', from) - from);
        EXPECT_EQ(readFile(copy), withFirstCellRaised(original)) << log;
        EXPECT_EQ(readFile(level), original);
        std::remove(copy.c_str());
    }
}

// Once the changes stop, the newest version's name is made durable with no
// quit: after the version renamed onto the working copy's name, its folder
// is synced (a power cut then loses nothing). The version's own calls sync
// the folder only before their rename.
TEST_F(EditorWorkingCopyPosix, TheNewestVersionsNameIsSyncedOnceTheChangesStop)
{
    if (!straceInstalled()) GTEST_SKIP() << "SKIPPED: strace is not installed";
    const std::string original = levelWith(7, 7, '3');
    writeFile(work.file("levels/castle.lvl"), original);
    start({"levels/castle.lvl"});
    waitForFirstFrame();
    editFirstCell();
    ASSERT_TRUE(waitForCopies({withFirstCellRaised(original)})) << "no working copy";
    const std::vector<std::string> copies = recoveryCopies();
    ASSERT_EQ(copies.size(), 1u);
    const std::string copyName = "\"" + copies[0].substr(copies[0].rfind('/') + 1) + "\"";
    const std::string tracePath = work.file("trace");
    const pid_t tracer = attachStrace(
        run.pid, {"-o", tracePath, "-e", "trace=rename,renameat,renameat2,fsync,fdatasync"});
    ASSERT_TRUE(waitUntil([&] { return everyThreadTraced(run.pid); }, kPatience));
    raiseFirstCell();
    ASSERT_TRUE(waitForCopies({withFirstCell(original, '2')})) << "no second version";
    // What follows the last rename onto the copy's name, strace's process
    // numbers left out.
    const auto syncedAfterTheRename = [&] {
        bool renamed = false;
        bool synced = false;
        std::istringstream lines(readFile(tracePath));
        for (std::string line; std::getline(lines, line);) {
            TracedCall call;
            if (!readTracedCall(line.substr(line.find_first_not_of("0123456789 ")), call)) continue;
            if (isRename(call) && line.find(copyName) != std::string::npos) {
                renamed = true;
                synced = false;
            } else if (isSync(call) && call.value == 0) {
                synced = renamed;
            }
        }
        return synced;
    };
    EXPECT_TRUE(waitUntil(syncedAfterTheRename, kPatience)) << "the newest name was never synced\n"
                                                            << readFile(tracePath);
    killProcess(tracer);
    tapKey("Escape");
    EXPECT_EQ(waitForExit(run, kPatience), 0);
    EXPECT_EQ(readFile(work.file("levels/castle.lvl")), withFirstCell(original, '2'));
}

// The working copy where only a POSIX system has the case: a reader's lock
// that holds the save up while the session kills the editor, and running
// out of memory or of descriptors at the quit.
#include <fcntl.h>
#include <signal.h>
#include <sys/file.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <thread>

#include "editor_session.h"

namespace {

// Another user's process that reads the level and holds a shared lock on it
// (as `flock -s` does), until the test ends.
struct ReaderLock {
    pid_t pid = -1;

    explicit ReaderLock(const std::string& path)
    {
        pid = fork();
        if (pid == 0) {
            setpgid(0, 0);  // flock's child too goes with the group
            execl("/usr/bin/setpriv", "setpriv", "--reuid=65534", "--regid=65534", "--clear-groups",
                  "/usr/bin/flock", "-s", path.c_str(), "/bin/sleep", "600",
                  static_cast<char*>(nullptr));
            _exit(127);
        }
    }
    ~ReaderLock()
    {
        if (pid <= 0) return;
        kill(-pid, SIGKILL);
        waitpid(pid, nullptr, 0);
    }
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

std::string statusField(pid_t pid, const std::string& field)
{
    std::ifstream status("/proc/" + std::to_string(pid) + "/status");
    std::string line;
    while (std::getline(status, line)) {
        if (line.rfind(field + ":", 0) == 0) return line.substr(field.size() + 1);
    }
    return "";
}

int openDescriptors(pid_t pid)
{
    int count = 0;
    for (const auto& entry :
         std::filesystem::directory_iterator("/proc/" + std::to_string(pid) + "/fd")) {
        (void)entry;
        ++count;
    }
    return count;
}

// Runs prlimit on the editor: no room left beyond what it has now.
void limitTo(pid_t pid, const std::string& resource, unsigned long long value)
{
    const std::string command = "prlimit --pid " + std::to_string(pid) + " --" + resource + "=" +
                                std::to_string(value) + ":" + std::to_string(value);
    ASSERT_EQ(std::system(command.c_str()), 0) << command;
}

#if defined(__SANITIZE_ADDRESS__)
constexpr bool kAddressSanitizer = true;
#else
constexpr bool kAddressSanitizer = false;
#endif

}  // namespace

using EditorWorkingCopyPosix = Editor;

// A session ends the editor while another user's reader holds the level's
// lock: SIGTERM, then SIGKILL a few seconds later, while the save still
// waits for the lock. The edit, made just before, is in the working copy.
TEST_F(EditorWorkingCopyPosix, AKillWhileTheSaveWaitsForAReadersLockCostsNoWork)
{
    const std::string original = levelWith(7, 7, '3');
    writeFile(work.file("levels/castle.lvl"), original);
    chmod(work.file("levels/castle.lvl").c_str(), 0644);
    ReaderLock reader(work.file("levels/castle.lvl"));
    ASSERT_TRUE(
        waitUntil([&] { return lockedByOther(work.file("levels/castle.lvl")); }, kPatience));
    start({"levels/castle.lvl"});
    waitForFirstFrame();
    editFirstCell();
    kill(run.pid, SIGTERM);
    std::this_thread::sleep_for(std::chrono::seconds(3));
    kill(run.pid, SIGKILL);
    waitForExit(run, kPatience);

    EXPECT_EQ(readFile(work.file("levels/castle.lvl")), original);
    const std::vector<std::string> copies = recoveryCopies();
    ASSERT_EQ(copies.size(), 1u);
    EXPECT_EQ(readFile(copies[0]), withFirstCellRaised(original));
}

// The quit comes once the editor has no room left, in memory or in
// descriptors, for a level in the editor's own form and for one in another
// (whose save must keep it as NAME~ first). The editor ends, soon, with one
// of its statuses, and the work is in the level or in the copy the message
// names.
TEST_F(EditorWorkingCopyPosix, AQuitWithNothingLeftEndsAndKeepsTheWork)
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
        std::remove(work.file("errors.log").c_str());
        start({"levels/castle.lvl"}, false, work.file("errors.log"));
        waitForFirstFrame();
        editFirstCell();
        if (resource == "as") {
            const unsigned long long kib = std::stoull(statusField(run.pid, "VmSize"));
            limitTo(run.pid, "as", kib * 1024);
        } else {
            limitTo(run.pid, "nofile", static_cast<unsigned long long>(openDescriptors(run.pid)));
        }
        tapKey("Escape");
        // A message box may still show, if there was room for it.
        ASSERT_TRUE(waitUntil(
            [&] {
                for (XWindow shown : windowsOfProcess(run.pid)) {
                    if (isMessageBox(windowFacts(shown))) answerMessageBox(run, kPatience);
                }
                return !isRunning(run);
            },
            kPatience))
            << "the editor did not end";
        const int status = waitForExit(run, kPatience);
        const std::string edited = withFirstCellRaised(original);
        const std::string log = readFile(work.file("errors.log"));
        if (status == 0) {
            EXPECT_EQ(readFile(work.file("levels/castle.lvl")), edited) << log;
            continue;
        }
        ASSERT_EQ(status, 1) << log;
        const std::string kept = "The level was kept in \"";
        const std::size_t at = log.find(kept);
        ASSERT_NE(at, std::string::npos) << log;
        const std::size_t from = at + kept.size();
        EXPECT_EQ(readFile(log.substr(from, log.find('"', from) - from)), edited) << log;
    }
}

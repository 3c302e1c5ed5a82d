/*
 * Makes a 2 MB image file, formats it as FAT and mounts it, by the kernel if that works, else
 * through a fusefat child. The constructor records the outcome in `byKernel`, `fuseProcess` and
 * `mounted`, and unmount() reads them to undo the right kind of mount. The destructor and
 * unmountAndCheck() both go through unmount(), so fsck.vfat reads the image after it has been let
 * go. runWithin() stands apart: it forks a step that may hang, so that the wait for it can be cut
 * short.
 */
#include "fat_disk.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <thread>

#include "started_process.h"

namespace {

// How long the FUSE process may take to write the image out and end once
// unmounted, and to come up at the start.
constexpr double kFuseSeconds = 20;

bool run(const std::string& command)
{
    // Only exit status 0 is success: a command cut off by `timeout` (124) or not found by the
    // shell (127) fails like one that reports an error.
    return std::system((command + " >/dev/null 2>&1").c_str()) == 0;
}

bool kernelHasFat()
{
    std::ifstream kinds("/proc/filesystems");
    for (std::string line; std::getline(kinds, line);) {
        // The tab stands right before the name in each line, with or without "nodev" ahead of it,
        // so this matches only where a name begins.
        if (line.find("\tvfat") != std::string::npos) return true;
    }
    return false;
}

// Waits for `pid` to end, for `seconds` at most; true if it did.
bool awaitExit(pid_t pid, double seconds)
{
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
    // 0 means still running. Anything else ends the wait, and an ended child is reaped here, so
    // its pid must not be waited for again.
    while (waitpid(pid, nullptr, WNOHANG) == 0) {
        if (std::chrono::steady_clock::now() > deadline) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return true;
}

bool isMountPoint(const std::string& path)
{
    struct stat here;
    struct stat above;
    // A mounted file system has a device number of its own, so the folder differs from its parent
    // only once the mount is there.
    return stat(path.c_str(), &here) == 0 && stat((path + "/..").c_str(), &above) == 0 &&
           here.st_dev != above.st_dev;
}

// fusefat in the foreground, as a child of the test, so that its end can
// be awaited (it writes the image out as it ends) or forced.
pid_t startFuseFat(const std::string& image, const std::string& path)
{
    const pid_t pid = startProcess({"fusefat", "-f", "-o", "rw+", image, path}, [] {
        sendStreamToNothing(STDOUT_FILENO);
        sendStreamToNothing(STDERR_FILENO);
    });
    const auto deadline =
        std::chrono::steady_clock::now() + std::chrono::duration<double>(kFuseSeconds);
    while (!isMountPoint(path)) {
        // `pid < 0` must be tested first: waitpid(-1) would reap any child of the test.
        if (pid < 0 || waitpid(pid, nullptr, WNOHANG) != 0 ||
            std::chrono::steady_clock::now() > deadline) {
            // If the waitpid above has already reaped the process, kill fails and there is no
            // second wait.
            if (pid > 0 && kill(pid, SIGKILL) == 0) waitpid(pid, nullptr, 0);
            return -1;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return pid;
}

void unmount(FatDisk& disk)
{
    if (!disk.mounted) return;
    // Cleared first, so that the destructor does nothing after unmountAndCheck().
    disk.mounted = false;
    if (disk.byKernel) {
        run("umount '" + disk.path + "'");
        return;
    }
    // A FUSE process that hangs is ended by force, its mount dropped.
    if (!run("timeout 20 fusermount -u '" + disk.path + "'") ||
        !awaitExit(disk.fuseProcess, kFuseSeconds)) {
        kill(disk.fuseProcess, SIGKILL);
        waitpid(disk.fuseProcess, nullptr, 0);
        run("fusermount -u -z '" + disk.path + "'");
    }
    disk.fuseProcess = -1;
}

}  // namespace

FatDisk::FatDisk(const std::string& mountPoint, const std::string& imagePath)
    : path(mountPoint), image(imagePath)
{
    mkdir(path.c_str(), 0755);
    if (!run("truncate -s 2M '" + image + "'") || !run("mkfs.vfat '" + image + "'")) return;
    // Without root or a FAT in the kernel, the mount command isn't even tried.
    byKernel = geteuid() == 0 && kernelHasFat() &&
               run("timeout 20 mount -t vfat -o loop '" + image + "' '" + path + "'");
    if (!byKernel) fuseProcess = startFuseFat(image, path);
    mounted = byKernel || fuseProcess > 0;
}

FatDisk::~FatDisk()
{
    unmount(*this);
}

bool unmountAndCheck(FatDisk& disk, std::string& report)
{
    unmount(disk);
    const std::string log = disk.image + ".fsck";
    // A check that runs into the 60 seconds exits with 124 and so counts as a damaged image.
    const bool whole =
        std::system(("timeout 60 fsck.vfat -n '" + disk.image + "' >'" + log + "' 2>&1").c_str()) ==
        0;
    std::ifstream said(log);
    std::ostringstream text;
    text << said.rdbuf();
    report = text.str();
    return whole;
}

bool runWithin(double seconds, bool& inTime, const std::function<bool()>& step)
{
    const pid_t child = fork();
    // _exit skips the exit handlers and the buffered output the child copied from the test, which
    // would otherwise run or appear twice.
    if (child == 0) _exit(step() ? 0 : 1);
    int status = 0;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
    pid_t ended = 0;
    while ((ended = waitpid(child, &status, WNOHANG)) == 0) {
        if (std::chrono::steady_clock::now() > deadline) break;
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    inTime = ended == child;
    if (!inTime) {
        kill(child, SIGKILL);
        waitpid(child, &status, 0);
        return false;
    }
    // A step that crashes in time leaves `inTime` true but still gives false here.
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

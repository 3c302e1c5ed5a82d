// Measures what keeping the working copy costs the disk while the user
// types: the editor started on the X server in $DISPLAY, in edit mode,
// Right pressed RATE times a second for SECONDS and a random part of one
// more, its recovery folder on a
// block device of its own. Counts, over the typing and the two seconds
// after it, the device's cache flushes (/sys/block/DEV/stat) and the
// journal's commits (/proc/fs/jbd2/DEV-*/info), and the versions of the
// working copy written (temporary files renamed, seen through inotify);
// then the same counts over 5 s of idling; and how long after the last
// press the working copy held its last version. Prints one line:
//   NAME RATE PRESSES VERSIONS FLUSHES_PER_S COMMITS_PER_S IDLE_FLUSHES IDLE_COMMITS LAST_S SAME
// where SAME is "yes" if the copy's last version is the level the save at
// quit wrote (the last change was in the working copy), else "no".
// Usage: typing_probe NAME RATE SECONDS FOLDER DEVICE PROGRAM [ARGUMENTS...]
#include <X11/Xlib.h>
#include <X11/extensions/XTest.h>
#include <X11/keysym.h>
#include <glob.h>
#include <poll.h>
#include <signal.h>
#include <sys/inotify.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <random>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "x_session.h"

namespace {

using Clock = std::chrono::steady_clock;

constexpr double kAfterTypingSeconds = 2.0;
constexpr double kIdleSeconds = 5.0;
constexpr double kSettledSeconds = 3.0;  // the copy unchanged this long: its last version
constexpr int kProbeX = 25;              // inside the cursor's top edge on cell (0, 2)
constexpr int kProbeY = 100;

Display* display;
pid_t child;

[[noreturn]] void giveUp(const char* why)
{
    std::fprintf(stderr, "typing_probe: %s\n", why);
    if (child > 0) kill(child, SIGKILL);
    std::exit(1);
}

double secondsSince(Clock::time_point start)
{
    return std::chrono::duration<double>(Clock::now() - start).count();
}

unsigned long probePixel(Window window)
{
    const std::vector<std::uint32_t> pixel =
        captureWindowArea(window, kProbeX, kProbeY, 1, 1).pixels;
    return pixel.empty() ? 0 : pixel[0] & 0xFFFFFF;
}

template <typename Condition>
void waitFor(Condition condition, double seconds, const char* what)
{
    const Clock::time_point start = Clock::now();
    while (!condition()) {
        if (secondsSince(start) > seconds) giveUp(what);
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
}

void sendKey(KeySym key, bool down)
{
    XTestFakeKeyEvent(display, XKeysymToKeycode(display, key), down ? True : False, CurrentTime);
    XFlush(display);
}

// The device's cache flushes completed so far: the 16th field of its stat.
long flushes(const std::string& device)
{
    std::ifstream stat("/sys/block/" + device + "/stat");
    long field = 0;
    for (int i = 0; i < 16 && (stat >> field); ++i) {
    }
    return field;
}

// The journal's transactions so far: the first figure of its info.
long commits(const std::string& device)
{
    glob_t found;
    const std::string pattern = "/proc/fs/jbd2/" + device + "-*/info";
    long count = 0;
    if (glob(pattern.c_str(), 0, nullptr, &found) == 0 && found.gl_pathc > 0) {
        std::ifstream info(found.gl_pathv[0]);
        info >> count;
    }
    globfree(&found);
    return count;
}

// Versions renamed into place since the last call: temporary files (whose
// names begin with a dot) renamed away. (Each has a name of its own, so the
// system never merges two of these events into one, as it does two renames
// onto one name.)
int versionsSeen(int watch)
{
    int seen = 0;
    alignas(inotify_event) char buffer[8192];
    for (;;) {
        pollfd ready{watch, POLLIN, 0};
        if (poll(&ready, 1, 0) <= 0) return seen;
        const ssize_t got = read(watch, buffer, sizeof buffer);
        if (got <= 0) return seen;
        for (ssize_t at = 0; at < got;) {
            const auto* event = reinterpret_cast<const inotify_event*>(buffer + at);
            if ((event->mask & IN_MOVED_FROM) != 0 && event->len > 0 && event->name[0] == '.')
                ++seen;
            at += static_cast<ssize_t>(sizeof(inotify_event) + event->len);
        }
    }
}

// The working copy's contents: the one file in the folder not a temporary.
std::string copyContents(const std::string& folder, std::string& path)
{
    glob_t found;
    const std::string pattern = folder + "/*.unsaved-*.lvl";
    std::string contents;
    if (glob(pattern.c_str(), 0, nullptr, &found) == 0 && found.gl_pathc > 0) {
        path = found.gl_pathv[0];
        std::ifstream in(path, std::ios::binary);
        std::ostringstream text;
        text << in.rdbuf();
        contents = text.str();
    }
    globfree(&found);
    return contents;
}

std::string fileContents(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

}  // namespace

int main(int argc, char** argv)
{
    if (argc < 7) {
        std::fprintf(
            stderr, "usage: typing_probe NAME RATE SECONDS FOLDER DEVICE PROGRAM [ARGUMENTS...]\n");
        return 2;
    }
    const std::string name = argv[1];
    const double rate = std::atof(argv[2]);
    const double seconds = std::atof(argv[3]);
    const std::string folder = argv[4];
    const std::string device = argv[5];
    const std::string level = argv[argc - 1];  // the editor's one argument
    display = testDisplay();
    if (display == nullptr) giveUp("no X display");
    const int watch = inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
    if (watch < 0 || inotify_add_watch(watch, folder.c_str(), IN_MOVED_FROM) < 0) {
        giveUp("the recovery folder can't be watched");
    }

    child = fork();
    if (child == 0) {
        execv(argv[6], argv + 6);
        _exit(127);
    }
    Window window = 0;
    waitFor(
        [&] {
            const std::vector<XWindow> windows = windowsOfProcess(child);
            return (window = windows.empty() ? 0 : windows.front()) != 0;
        },
        60, "no window");
    waitFor([&] { return probePixel(window) == 0xFFFFFF; }, 30, "no first frame");
    XSetInputFocus(display, window, RevertToPointerRoot, CurrentTime);
    XSync(display, False);
    sendKey(XK_Return, true);
    waitFor([&] { return probePixel(window) == 0xFF0000; }, 10, "no edit mode");
    sendKey(XK_Return, false);
    std::this_thread::sleep_for(std::chrono::seconds(1));

    // Each press held for half its period, so that no frame misses it and
    // the library never takes it for a key's repeat.
    const long flushesBefore = flushes(device);
    const long commitsBefore = commits(device);
    // The typing ends at a random moment of the writer's second, so that
    // the wait for the last version is measured at every phase of it, not
    // only where whole seconds of typing would put it.
    std::mt19937 random(std::random_device{}());
    const double typed = seconds + std::uniform_real_distribution<double>(0.0, 1.0)(random);
    const int presses = static_cast<int>(rate * typed);
    const Clock::time_point typingStart = Clock::now();
    const std::chrono::duration<double> period(1.0 / rate);
    Clock::time_point lastPress = typingStart;
    for (int press = 0; press < presses; ++press) {
        const Clock::time_point due =
            typingStart + std::chrono::duration_cast<Clock::duration>(period * press);
        std::this_thread::sleep_until(due);
        lastPress = Clock::now();
        sendKey(XK_Right, true);
        std::this_thread::sleep_until(due +
                                      std::chrono::duration_cast<Clock::duration>(period / 2));
        sendKey(XK_Right, false);
    }
    const double typingSeconds = secondsSince(typingStart);

    // The copy's last version: the moment its contents last changed, once
    // they have stayed so for a while.
    std::string copyPath;
    std::string last = copyContents(folder, copyPath);
    double lastChange = 0;
    const Clock::time_point watchStart = Clock::now();
    for (Clock::time_point unchangedSince = watchStart;
         secondsSince(unchangedSince) < kSettledSeconds;) {
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
        const std::string now = copyContents(folder, copyPath);
        if (now != last) {
            last = now;
            unchangedSince = Clock::now();
            lastChange = std::chrono::duration<double>(unchangedSince - lastPress).count();
        }
        if (secondsSince(watchStart) > 30) giveUp("the working copy never settled");
    }
    // The counts of typing end two seconds after its last press: the last
    // version and its name are written by then.
    const double sinceTyping = secondsSince(lastPress);
    if (sinceTyping < kAfterTypingSeconds) giveUp("the copy settled too early to count");
    const long flushesTyping = flushes(device) - flushesBefore;
    const long commitsTyping = commits(device) - commitsBefore;
    const int versions = versionsSeen(watch);
    std::this_thread::sleep_for(std::chrono::duration<double>(kIdleSeconds));
    const long idleFlushes = flushes(device) - flushesBefore - flushesTyping;
    const long idleCommits = commits(device) - commitsBefore - commitsTyping;

    sendKey(XK_Escape, true);
    sendKey(XK_Escape, false);
    int status = 0;
    waitpid(child, &status, 0);
    const bool same = !last.empty() && last == fileContents(level);
    std::printf("%s %.0f %d %d %.2f %.2f %ld %ld %.3f %s\n", name.c_str(), rate, presses, versions,
                flushesTyping / typingSeconds, commitsTyping / typingSeconds, idleFlushes,
                idleCommits, lastChange, same ? "yes" : "no");
    return WIFEXITED(status) && WEXITSTATUS(status) == 0 ? 0 : 1;
}

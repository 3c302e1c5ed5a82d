// Measures one run of the editor or a baseline from outside, on the X server
// in $DISPLAY: start-up to the first visible frame, idle CPU, key-to-screen
// latency, peak memory and idle wake-ups. Prints one line:
//   NAME startup_ms idle_cpu_percent key_median_ms key_p95_ms peak_kb idle_wakeups_per_s
// Any other program (another editor, for comparison) is only measured idle
// once its window is up and it has settled, then ended; the figures it can't
// have are printed as "-".
// The pauses between key presses are drawn uniformly over a whole number of
// frame periods, so the presses fall evenly at every phase of the beat, from
// the seed in BENCH_SEED (a fresh one if unset; bench/run.sh prints it).
// Two series: presses far apart, after which a program that lets its timer
// sleep is asleep at each press and woken by it; then presses each within a
// period of the picture of the one before, most of which come before the
// beat at which such a program would let its timer sleep, so they find it
// running. With PRESS_LOG set, each press is appended there as one line:
//   NAME KEY_TO_SCREEN_MS PRESS_TO_FRAME_START_MS FRAME_START_TO_PICTURE_MS AFTER_BEAT_MS TIMER
// where the frame's start and the beat come from bench/frame_clock.cpp,
// loaded into the program: the beats are the ticks of the 60 Hz grid,
// counted from the timer's first start, and the after-beat part runs from
// the beat of the frame that showed the press (the last beat at or before
// its start) to the picture on screen: how late after its beat a frame
// lands, whatever the phase of the press. (Counted from the first beat
// after the press instead, frames late by half a period would pass: the
// presses just after a beat show early, the rest late.) TIMER is "running" if
// the program did not stop its timer between the picture of the press
// before and the frame that showed this one, else "woken".
// Usage: frame_probe editor[-SUFFIX]|bare|canvas|tick|flip|OTHER PROGRAM [ARGUMENTS...]
#include <X11/Xlib.h>
#include <X11/extensions/XTest.h>
#include <X11/keysym.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <random>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "x_session.h"

namespace {

using Clock = std::chrono::steady_clock;

constexpr double kIdleSeconds = 10.0;
constexpr double kSettleSeconds = 5.0;  // for another program, after its window appears
constexpr double kPeriodMs = 1000.0 / 60.0;
// The presses far apart: the pause after each picture is a fixed part, then
// up to two whole periods more.
constexpr int kKeyPresses = 150;
constexpr double kPauseMs = 20.0;
constexpr int kPausePeriods = 2;
// The presses close together: the pause is up to one whole period, shorter
// than the time a sleeping timer needs (a period without a key after the
// frame that drew one) in all but the presses whose picture came late.
constexpr int kCloseKeyPresses = 150;
// A frame that starts this little before a beat (the timer's thread and
// the probe's clock read a moment apart) is that beat's.
constexpr double kEarlyFrameMs = 0.5;
constexpr int kProbeX = 25;  // inside the editor cursor's top edge on cell (0, 2)
constexpr int kProbeY = 100;
constexpr int kCellLeft = 0;  // the window area of cell (0, 2)
constexpr int kCellTop = 96;
constexpr int kCellSize = 48;

Display* display;
pid_t child;

double millisecondsSince(Clock::time_point start)
{
    return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

[[noreturn]] void giveUp(const char* why)
{
    std::fprintf(stderr, "frame_probe: %s\n", why);
    if (child > 0) kill(child, SIGKILL);
    std::exit(1);
}

// The window's pixels in a rectangle, as the X server shows them.
std::vector<std::uint32_t> grab(Window window, int x, int y, int width, int height)
{
    return captureWindowArea(window, x, y, width, height).pixels;
}

unsigned long probePixel(Window window)
{
    const std::vector<std::uint32_t> pixel = grab(window, kProbeX, kProbeY, 1, 1);
    return pixel.empty() ? 0 : pixel[0] & 0xFFFFFF;
}

// The program's first window, once it shows one.
Window windowOfProcess(pid_t pid)
{
    const std::vector<XWindow> windows = windowsOfProcess(pid);
    return windows.empty() ? 0 : windows.front();
}

template <typename Condition>
void waitFor(Condition condition, double seconds, const char* what)
{
    const Clock::time_point start = Clock::now();
    while (!condition()) {
        if (millisecondsSince(start) > seconds * 1000.0) giveUp(what);
        std::this_thread::sleep_for(std::chrono::microseconds(200));
    }
}

void sendKey(KeySym key, bool down)
{
    XTestFakeKeyEvent(display, XKeysymToKeycode(display, key), down ? True : False, CurrentTime);
    XFlush(display);
}

// Time on a processor so far, in nanoseconds, of all the process's threads
// (the scheduler's own account, far finer than the 10 ms ticks of
// /proc/PID/stat, which matters for a program that idles at 0.4 %).
double cpuNanoseconds(pid_t pid)
{
    double total = 0;
    const std::string tasks = "/proc/" + std::to_string(pid) + "/task";
    for (const auto& task : std::filesystem::directory_iterator(tasks)) {
        std::ifstream schedstat(task.path() / "schedstat");
        double onCpu = 0;
        if (schedstat >> onCpu) total += onCpu;
    }
    return total;
}

// How often the process's threads have woken so far: their context
// switches, voluntary (they waited) and not (they were preempted).
double contextSwitches(pid_t pid)
{
    double total = 0;
    const std::string tasks = "/proc/" + std::to_string(pid) + "/task";
    for (const auto& task : std::filesystem::directory_iterator(tasks)) {
        std::ifstream status(task.path() / "status");
        std::string line;
        while (std::getline(status, line)) {
            if (line.find("ctxt_switches:") != std::string::npos)
                total += std::stod(line.substr(line.find(':') + 1));
        }
    }
    return total;
}

struct Idle {
    double cpuPercent;
    double wakeupsPerSecond;
};

Idle measureIdle()
{
    const double cpuBefore = cpuNanoseconds(child);
    const double switchesBefore = contextSwitches(child);
    const Clock::time_point start = Clock::now();
    std::this_thread::sleep_for(std::chrono::duration<double>(kIdleSeconds));
    const double seconds = millisecondsSince(start) / 1000.0;
    return {100.0 * (cpuNanoseconds(child) - cpuBefore) / 1e9 / seconds,
            (contextSwitches(child) - switchesBefore) / seconds};
}

long peakMemoryKb(pid_t pid)
{
    std::ifstream status("/proc/" + std::to_string(pid) + "/status");
    std::string line;
    while (std::getline(status, line)) {
        if (line.rfind("VmHWM:", 0) == 0) return std::stol(line.substr(6));
    }
    return -1;
}

double percentile(std::vector<double> values, double fraction)
{
    std::sort(values.begin(), values.end());
    const std::size_t index =
        static_cast<std::size_t>(fraction * static_cast<double>(values.size() - 1) + 0.5);
    return values[index];
}

// Another program: idle CPU once it has settled, and peak memory; then it is
// asked to end, and made to if it won't.
int measureOtherProgram(const std::string& name)
{
    std::this_thread::sleep_for(std::chrono::duration<double>(kSettleSeconds));
    const Idle idle = measureIdle();
    const long peakKb = peakMemoryKb(child);
    kill(child, SIGTERM);
    int status = 0;
    const Clock::time_point asked = Clock::now();
    while (waitpid(child, &status, WNOHANG) == 0) {
        if (millisecondsSince(asked) > 5000) {
            kill(child, SIGKILL);
            waitpid(child, &status, 0);
            break;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    std::printf("%s - %.3f - - %ld %.1f\n", name.c_str(), idle.cpuPercent, peakKb,
                idle.wakeupsPerSecond);
    return 0;
}

double nanosecondsOf(Clock::time_point time)
{
    return static_cast<double>(
        std::chrono::duration_cast<std::chrono::nanoseconds>(time.time_since_epoch()).count());
}

// Presses of the keys in `keys` in turn, each held until the cell under the
// cursor changes, then let go, then a pause drawn from `pause`. (The library
// takes a key's release followed within 4 ms by a press of the same key for
// the system's key repeat, and drops both: presses close together take
// turns between two keys.)
void pressSeries(Window window, int count, const std::vector<KeySym>& keys,
                 std::uniform_real_distribution<double> pause, std::mt19937& random,
                 std::vector<Clock::time_point>& presses, std::vector<double>& latencies)
{
    for (int press = 0; press < count; ++press) {
        const KeySym key = keys[static_cast<std::size_t>(press) % keys.size()];
        const std::vector<std::uint32_t> before =
            grab(window, kCellLeft, kCellTop, kCellSize, kCellSize);
        const Clock::time_point pressed = Clock::now();
        sendKey(key, true);
        waitFor([&] { return grab(window, kCellLeft, kCellTop, kCellSize, kCellSize) != before; },
                10, "a key press never showed");
        latencies.push_back(millisecondsSince(pressed));
        presses.push_back(pressed);
        sendKey(key, false);
        std::this_thread::sleep_for(std::chrono::duration<double, std::milli>(pause(random)));
    }
}

struct ReportedFrames {
    double start = -1;                              // the timer's first start
    std::vector<std::pair<double, double>> frames;  // woke, flipped
    std::vector<double> stops;                      // the timer stopped
};

ReportedFrames readFrameClock(const char* path)
{
    std::ifstream clock(path);
    ReportedFrames reported;
    for (std::string kind; clock >> kind;) {
        if (kind == "start") {
            clock >> reported.start;
        } else if (kind == "stop") {
            double stopped = 0;
            clock >> stopped;
            reported.stops.push_back(stopped);
        } else {
            double woke = 0, flipped = 0;
            clock >> woke >> flipped;
            reported.frames.emplace_back(woke, flipped);
        }
    }
    return reported;
}

// Each press with its parts, from the frames the program reported: the
// first frame that started after the press is the one that showed it. The
// timer was running at a press if it was not stopped after the picture of
// the press before, up to the frame that showed this one.
void logPresses(const std::string& name, const std::vector<Clock::time_point>& presses,
                const std::vector<double>& latencies)
{
    const char* logPath = std::getenv("PRESS_LOG");
    const char* clockPath = std::getenv("GORVANE_FRAME_CLOCK");
    if (logPath == nullptr || clockPath == nullptr) return;
    const ReportedFrames reported = readFrameClock(clockPath);
    if (reported.start < 0) giveUp("the program reported no timer start (GORVANE_FRAME_CLOCK)");
    std::ofstream log(logPath, std::ios::app);
    const double period = kPeriodMs * 1e6;
    double previousPicture = 0;
    for (std::size_t i = 0; i < presses.size(); ++i) {
        const double press = nanosecondsOf(presses[i]);
        const double picture = press + latencies[i] * 1e6;
        const auto frame = std::find_if(reported.frames.begin(), reported.frames.end(),
                                        [&](const auto& f) { return f.first >= press; });
        if (frame == reported.frames.end()) giveUp("no frame reported after a press");
        const double early = kEarlyFrameMs * 1e6;
        const double beat =
            reported.start + std::floor((frame->first + early - reported.start) / period) * period;
        const bool stopped =
            std::any_of(reported.stops.begin(), reported.stops.end(),
                        [&](double stop) { return stop > previousPicture && stop < frame->first; });
        log << name << ' ' << latencies[i] << ' ' << (frame->first - press) / 1e6 << ' '
            << (picture - frame->first) / 1e6 << ' ' << (picture - beat) / 1e6 << ' '
            << (stopped ? "woken" : "running") << '\n';
        previousPicture = picture;
    }
}

}  // namespace

int main(int argc, char** argv)
{
    if (argc < 3) {
        std::fprintf(stderr,
                     "usage: frame_probe editor|bare|canvas|tick|flip|OTHER PROGRAM "
                     "[ARGUMENTS...]\n");
        return 2;
    }
    const std::string name = argv[1];
    // "editor-off" and the like: the editor, under a name of its run's own.
    const bool editor = name.rfind("editor", 0) == 0;
    const bool driven =
        editor || name == "bare" || name == "canvas" || name == "tick" || name == "flip";
    display = testDisplay();
    if (display == nullptr) giveUp("no X display");
    // The first frame: the editor's white cursor, or the baseline's colour.
    const unsigned long firstFrame = editor ? 0xFFFFFF : 0x004080;

    const Clock::time_point start = Clock::now();
    child = fork();
    if (child == 0) {
        execv(argv[2], argv + 2);
        _exit(127);
    }
    Window window = 0;
    waitFor([&] { return (window = windowOfProcess(child)) != 0; }, 60, "no window");
    if (!driven) return measureOtherProgram(name);
    waitFor([&] { return probePixel(window) == firstFrame; }, 30, "no first frame");
    const double startupMs = millisecondsSince(start);

    const Idle idle = measureIdle();

    XSetInputFocus(display, window, RevertToPointerRoot, CurrentTime);
    XSync(display, False);
    if (editor) {  // edit mode: Enter held until the cursor turns red
        sendKey(XK_Return, true);
        waitFor([&] { return probePixel(window) == 0xFF0000; }, 10, "no edit mode");
        sendKey(XK_Return, false);
    }
    const char* seedText = std::getenv("BENCH_SEED");
    const unsigned seed = seedText != nullptr
                              ? static_cast<unsigned>(std::strtoul(seedText, nullptr, 10))
                              : std::random_device{}();
    std::mt19937 random(seed);
    std::vector<double> latencies;
    std::vector<Clock::time_point> presses;
    pressSeries(
        window, kKeyPresses, {XK_Right},
        std::uniform_real_distribution<double>(kPauseMs, kPauseMs + kPausePeriods * kPeriodMs),
        random, presses, latencies);
    pressSeries(window, kCloseKeyPresses, {XK_Right, XK_Left},
                std::uniform_real_distribution<double>(0.0, kPeriodMs), random, presses, latencies);
    const long peakKb = peakMemoryKb(child);

    sendKey(XK_Escape, true);
    sendKey(XK_Escape, false);
    int status = 0;
    waitpid(child, &status, 0);
    logPresses(name, presses, latencies);
    // The figures of key to screen are those of the presses far apart, as
    // a user's are.
    const std::vector<double> apart(latencies.begin(), latencies.begin() + kKeyPresses);
    std::printf("%s %.1f %.3f %.2f %.2f %ld %.1f\n", name.c_str(), startupMs, idle.cpuPercent,
                percentile(apart, 0.5), percentile(apart, 0.95), peakKb, idle.wakeupsPerSecond);
    return WIFEXITED(status) && WEXITSTATUS(status) == 0 ? 0 : 1;
}

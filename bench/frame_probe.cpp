// Measures one run of the editor or a baseline from outside, on the X server
// in $DISPLAY: start-up to the first visible frame, idle CPU, key-to-screen
// latency, peak memory and idle wake-ups. Prints one line:
//   NAME startup_ms idle_cpu_percent key_median_ms key_p95_ms peak_kb idle_wakeups_per_s
// Any other program (another editor, for comparison) is only measured idle
// once its window is up and it has settled, then ended; the figures it can't
// have are printed as "-".
// The pauses between key presses are drawn uniformly over a whole number of
// frame periods, so the presses fall evenly at every phase of the beat, from
// the seed in BENCH_SEED (a fresh one if unset; bench/run.sh prints it). With
// PRESS_LOG set, each press is appended there as one line:
//   NAME KEY_TO_SCREEN_MS PRESS_TO_FRAME_START_MS FRAME_START_TO_PICTURE_MS AFTER_BEAT_MS
// where the frame's start and the beat come from bench/frame_clock.cpp,
// loaded into the program: the beat is the first tick of the 60 Hz grid,
// counted from the timer's first start, after the press, and the after-beat
// part runs from that beat to the picture on screen.
// Usage: frame_probe editor|bare|canvas|tick|flip|OTHER PROGRAM [ARGUMENTS...]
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
constexpr int kKeyPresses = 150;
constexpr double kPeriodMs = 1000.0 / 60.0;
// The pause after a press: a fixed part, then up to two whole periods more.
constexpr double kPauseMs = 20.0;
constexpr int kPausePeriods = 2;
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

// Each press with its parts, from the frames the program reported: the
// first frame that started after the press is the one that showed it.
void logPresses(const std::string& name, const std::vector<Clock::time_point>& presses,
                const std::vector<double>& latencies)
{
    const char* logPath = std::getenv("PRESS_LOG");
    const char* clockPath = std::getenv("GORVANE_FRAME_CLOCK");
    if (logPath == nullptr || clockPath == nullptr) return;
    std::ifstream clock(clockPath);
    double start = -1;
    std::vector<std::pair<double, double>> frames;  // woke, flipped
    for (std::string kind; clock >> kind;) {
        if (kind == "start") {
            clock >> start;
        } else {
            double woke = 0, flipped = 0;
            clock >> woke >> flipped;
            frames.emplace_back(woke, flipped);
        }
    }
    if (start < 0) giveUp("the program reported no timer start (GORVANE_FRAME_CLOCK)");
    std::ofstream log(logPath, std::ios::app);
    const double period = kPeriodMs * 1e6;
    for (std::size_t i = 0; i < presses.size(); ++i) {
        const double press = nanosecondsOf(presses[i]);
        const double picture = press + latencies[i] * 1e6;
        const auto frame = std::find_if(frames.begin(), frames.end(),
                                        [&](const auto& f) { return f.first >= press; });
        if (frame == frames.end()) giveUp("no frame reported after a press");
        const double beat = start + std::ceil((press - start) / period) * period;
        log << name << ' ' << latencies[i] << ' ' << (frame->first - press) / 1e6 << ' '
            << (picture - frame->first) / 1e6 << ' ' << (picture - beat) / 1e6 << '\n';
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
    const bool editor = name == "editor";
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
    std::uniform_real_distribution<double> pause(kPauseMs, kPauseMs + kPausePeriods * kPeriodMs);
    std::vector<double> latencies;
    std::vector<Clock::time_point> presses;
    for (int press = 0; press < kKeyPresses; ++press) {
        const std::vector<std::uint32_t> before =
            grab(window, kCellLeft, kCellTop, kCellSize, kCellSize);
        const Clock::time_point pressed = Clock::now();
        sendKey(XK_Right, true);
        waitFor([&] { return grab(window, kCellLeft, kCellTop, kCellSize, kCellSize) != before; },
                10, "a key press never showed");
        latencies.push_back(millisecondsSince(pressed));
        presses.push_back(pressed);
        sendKey(XK_Right, false);
        std::this_thread::sleep_for(std::chrono::duration<double, std::milli>(pause(random)));
    }
    const long peakKb = peakMemoryKb(child);

    sendKey(XK_Escape, true);
    sendKey(XK_Escape, false);
    int status = 0;
    waitpid(child, &status, 0);
    logPresses(name, presses, latencies);
    std::printf("%s %.1f %.3f %.2f %.2f %ld %.1f\n", name.c_str(), startupMs, idle.cpuPercent,
                percentile(latencies, 0.5), percentile(latencies, 0.95), peakKb,
                idle.wakeupsPerSecond);
    return WIFEXITED(status) && WEXITSTATUS(status) == 0 ? 0 : 1;
}

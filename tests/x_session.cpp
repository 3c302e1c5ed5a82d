/*
 * Starts editor processes for the tests, finds their windows on the X server, sends them input and
 * reads back their pixels, titles and exit statuses. Xlib requests go through the one connection
 * kept by testDisplay, while keys are sent by the separate program xdotool, so focus has to reach
 * the server before a key does. Windows are tied to a run by its process id, and waiting is done
 * by polling through waitUntil. A child can be reaped only once, so its result is kept in a table
 * that isRunning and waitForExit share.
 */
#include "x_session.h"

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <ostream>
#include <thread>

#include "temp_folder.h"

namespace {

// The arguments go through a shell, and xdotool's own messages are thrown away.
int runXdotool(const std::string& arguments)
{
    const std::string command = "xdotool " + arguments + " >/dev/null 2>&1";
    return std::system(command.c_str());
}

// The last known status of each started process, so that isRunning and
// waitForExit can both reap it.
struct Reaped {
    // Until this is true, the status below means nothing.
    bool done = false;
    int status = 0;
};

// False means there is nothing to collect, as when the child still runs and the call doesn't
// block; the result is then left untouched.
bool reap(pid_t pid, bool block, Reaped& result)
{
    int status = 0;
    const pid_t got = waitpid(pid, &status, block ? 0 : WNOHANG);
    if (got != pid) return false;
    result.done = true;
    // A death by signal is told the way shells do it: an exit with 3 gives 3, a SIGKILL (9) gives
    // 128 + 9 = 137.
    result.status = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    return true;
}

// The reference points into a growing vector, so it holds only until another process gets its
// entry. waitForExit may keep it while it polls because isRunning looks up the same pid and adds
// nothing.
Reaped& reapedOf(const EditorRun& run)
{
    static std::vector<std::pair<pid_t, Reaped>> table;
    for (auto& entry : table) {
        if (entry.first == run.pid) return entry.second;
    }
    table.emplace_back(run.pid, Reaped{});
    return table.back().second;
}

// The build folder may sit where other users can't reach it; a user who is
// not root runs a copy of the program from a folder anyone can enter.
std::string copyReachableByAnyone(const std::string& program)
{
    static TempFolder folder;
    const std::string copy = folder.file("gorvane-editor");
    // The copy is made on the first call and shared by later ones; the static folder keeps it for
    // the rest of the test program.
    if (!fileExists(copy)) {
        std::filesystem::copy_file(program, copy);
        chmod(copy.c_str(), 0755);
    }
    return copy;
}

}  // namespace

// Windows of the editor come and go while the tests look at them; an error
// about a window that just vanished is expected, not fatal.
int ignoreXError(Display*, XErrorEvent*)
{
    return 0;
}

Display* testDisplay()
{
    static Display* display = nullptr;
    static std::string openedName;
    const char* name = std::getenv("DISPLAY");
    // An unset DISPLAY counts as an empty name. A failed open leaves a null pointer, so the next
    // call tries again.
    if (display == nullptr || openedName != (name ? name : "")) {
        // A server a test started and stopped itself is gone: its connection
        // is dropped without a word to it.
        XSetErrorHandler(ignoreXError);
        display = XOpenDisplay(nullptr);
        openedName = name ? name : "";
    }
    return display;
}

// An image left as constructed means the window was gone or couldn't be read.
WindowImage captureWindow(Window window)
{
    WindowImage image;
    Display* display = testDisplay();
    XWindowAttributes attributes;
    if (!XGetWindowAttributes(display, window, &attributes)) return image;
    XImage* shot = XGetImage(display, window, 0, 0, static_cast<unsigned>(attributes.width),
                             static_cast<unsigned>(attributes.height), AllPlanes, ZPixmap);
    if (shot == nullptr) return image;
    image.width = attributes.width;
    image.height = attributes.height;
    image.pixels.resize(static_cast<std::size_t>(image.width * image.height));
    for (int y = 0; y < image.height; ++y) {
        for (int x = 0; x < image.width; ++x) {
            // Rows follow each other from the top: in an image 640 wide, the pixel at x 3, y 2
            // lands at 2 * 640 + 3 = 1283.
            image.pixels[static_cast<std::size_t>(y * image.width + x)] =
                static_cast<std::uint32_t>(XGetPixel(shot, x, y));
        }
    }
    XDestroyImage(shot);
    return image;
}

// Asks as a window manager's close button does, so the program can still react, for example with a
// question; killClientOf gives it no such chance.
void requestWindowClose(Window window)
{
    Display* display = testDisplay();
    XEvent event{};
    event.xclient.type = ClientMessage;
    event.xclient.window = window;
    event.xclient.message_type = XInternAtom(display, "WM_PROTOCOLS", False);
    event.xclient.format = 32;
    event.xclient.data.l[0] = static_cast<long>(XInternAtom(display, "WM_DELETE_WINDOW", False));
    event.xclient.data.l[1] = CurrentTime;
    XSendEvent(display, window, False, NoEventMask, &event);
    // Without the flush the event could stay in Xlib's buffer, as no reply is awaited here.
    XFlush(display);
}

void killClientOf(Window window)
{
    Display* display = testDisplay();
    XKillClient(display, window);
    XSync(display, False);
}

// One property of a window as bytes; empty if it has none.
std::string windowProperty(Window window, const char* name, Atom type)
{
    Display* display = testDisplay();
    Atom actualType = 0;
    int format = 0;
    unsigned long items = 0, remaining = 0;
    unsigned char* value = nullptr;
    std::string bytes;
    // The length is counted in 32-bit units, so at most 4096 bytes of the property are read.
    if (XGetWindowProperty(display, window, XInternAtom(display, name, False), 0, 1024, False, type,
                           &actualType, &format, &items, &remaining, &value) == Success &&
        value != nullptr) {
        bytes.assign(reinterpret_cast<const char*>(value),
                     items * static_cast<unsigned long>(format / 8));
        // Where a long has 8 bytes, two atoms fill 16 bytes, not the 8 that format / 8 yields.
        if (format == 32) {  // Xlib hands 32-bit items over as longs
            bytes.assign(reinterpret_cast<const char*>(value), items * sizeof(long));
        }
    }
    if (value != nullptr) XFree(value);
    return bytes;
}

std::string windowTitle(Window window)
{
    Display* display = testDisplay();
    const std::string title =
        windowProperty(window, "_NET_WM_NAME", XInternAtom(display, "UTF8_STRING", False));
    return title.empty() ? windowProperty(window, "WM_NAME", AnyPropertyType) : title;
}

// The property is a list of types, and the dialog type may stand anywhere in it. The items are
// copied out because a string's bytes needn't be aligned for a long.
bool isDialog(Window window)
{
    Display* display = testDisplay();
    const std::string types = windowProperty(window, "_NET_WM_WINDOW_TYPE", XA_ATOM);
    const long dialog =
        static_cast<long>(XInternAtom(display, "_NET_WM_WINDOW_TYPE_DIALOG", False));
    for (std::size_t at = 0; at + sizeof(long) <= types.size(); at += sizeof(long)) {
        long type = 0;
        std::memcpy(&type, types.data() + at, sizeof type);
        if (type == dialog) return true;
    }
    return false;
}

bool isMessageBox(Window window)
{
    return isDialog(window) || windowTitle(window).empty();
}

// Looks only at direct children of the root window, and only at those on screen. XQueryTree lists
// them from bottom to top, an order the result keeps.
std::vector<Window> windowsOfProcess(pid_t pid)
{
    std::vector<Window> found;
    Display* display = testDisplay();
    const Atom pidAtom = XInternAtom(display, "_NET_WM_PID", False);
    Window root = 0, parent = 0;
    Window* children = nullptr;
    unsigned count = 0;
    if (!XQueryTree(display, DefaultRootWindow(display), &root, &parent, &children, &count)) {
        return found;
    }
    for (unsigned i = 0; i < count; ++i) {
        Atom type = 0;
        int format = 0;
        unsigned long items = 0, remaining = 0;
        unsigned char* value = nullptr;
        XWindowAttributes attributes;
        if (XGetWindowProperty(display, children[i], pidAtom, 0, 1, False, XA_CARDINAL, &type,
                               &format, &items, &remaining, &value) == Success &&
            value != nullptr && items == 1 &&
            *reinterpret_cast<unsigned long*>(value) == static_cast<unsigned long>(pid) &&
            XGetWindowAttributes(display, children[i], &attributes) &&
            attributes.map_state == IsViewable) {
            found.push_back(children[i]);
        }
        if (value != nullptr) XFree(value);
    }
    if (children != nullptr) XFree(children);
    return found;
}

// The condition is tested before the clock, so it gets one try even with zero seconds. A slow
// condition isn't interrupted and can overrun the deadline.
bool waitUntil(const std::function<bool()>& condition, double seconds)
{
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
    while (!condition()) {
        if (std::chrono::steady_clock::now() > deadline) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return true;
}

void focusWindow(Window window)
{
    Display* display = testDisplay();
    XSetInputFocus(display, window, RevertToPointerRoot, CurrentTime);
    // Waits until the server has handled the focus change; xdotool's keys come over another
    // connection and could otherwise overtake it.
    XSync(display, False);
}

// The key stays down until releaseKey is called for it.
void pressKey(const std::string& keyName)
{
    runXdotool("keydown " + keyName);
}

void releaseKey(const std::string& keyName)
{
    runXdotool("keyup " + keyName);
}

void tapKey(const std::string& keyName)
{
    pressKey(keyName);
    releaseKey(keyName);
}

// Returns right after the fork. A child that can't enter the folder exits with 126 and one that
// can't run the program with 127, so such failures show up in waitForExit.
EditorRun startEditorProcess(const std::string& editorPath, const std::string& workingFolder,
                             const std::vector<std::string>& arguments, DisplayUse display,
                             bool asUnprivileged, const std::string& errorLog)
{
    std::vector<std::string> command;
    // Only root can switch to another user; for anyone else the program runs as the current user.
    if (asUnprivileged && geteuid() == 0) {
        command = {"/usr/bin/setpriv", "--reuid=65534", "--regid=65534", "--clear-groups",
                   copyReachableByAnyone(editorPath)};
    } else {
        command.push_back(editorPath);
    }
    command.insert(command.end(), arguments.begin(), arguments.end());

    EditorRun run;
    run.pid = fork();
    if (run.pid == 0) {
        // Comes first, so relative paths to the program or the error log are taken from the
        // working folder.
        if (chdir(workingFolder.c_str()) != 0) _exit(126);
        if (display == DisplayUse::none) unsetenv("DISPLAY");
        const int nothing = open("/dev/null", O_RDONLY);
        dup2(nothing, STDIN_FILENO);
        if (!errorLog.empty()) {
            const int log = open(errorLog.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
            dup2(log, STDERR_FILENO);
        }
        std::vector<char*> argv;
        for (std::string& part : command) argv.push_back(part.data());
        argv.push_back(nullptr);
        execv(argv[0], argv.data());
        // Reached only if execv fails. _exit skips the exit handlers and buffered output the child
        // inherited from the test program.
        _exit(127);
    }
    return run;
}

bool isRunning(EditorRun& run)
{
    Reaped& reaped = reapedOf(run);
    // Once reaped, the pid is no longer waited for; the stored result answers instead.
    if (!reaped.done) reap(run.pid, false, reaped);
    return !reaped.done;
}

int waitForExit(EditorRun& run, double seconds)
{
    Reaped& reaped = reapedOf(run);
    if (waitUntil([&] { return !isRunning(run); }, seconds)) return reaped.status;
    // Out of time: the process is killed and then waited for, so none is left behind, and -1 tells
    // the caller it didn't end by itself.
    kill(run.pid, SIGKILL);
    reap(run.pid, true, reaped);
    return -1;
}

XWindow waitForMessageBox(const EditorRun& run, double seconds)
{
    Window box = 0;
    waitUntil(
        [&] {
            for (Window window : windowsOfProcess(run.pid)) {
                // With several matches the last one wins, which is the topmost. The box stays 0 if
                // time runs out.
                if (isMessageBox(window)) box = window;
            }
            return box != 0;
        },
        seconds);
    return box;
}

bool answerMessageBox(const EditorRun& run, double seconds)
{
    const Window box = waitForMessageBox(run, seconds);
    if (box == 0) return false;
    // The box takes keys once it is mapped and focused; Return activates its
    // one button. Repeated until it goes away, as a user would.
    return waitUntil(
        [&] {
            focusWindow(box);
            tapKey("Return");
            // Gives the editor a moment to take the box down before its windows are listed again.
            std::this_thread::sleep_for(std::chrono::milliseconds(100));
            for (Window window : windowsOfProcess(run.pid)) {
                if (window == box) return false;
            }
            return true;
        },
        seconds);
}

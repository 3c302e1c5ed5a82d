#include "x_session.h"

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XTest.h>
#include <X11/extensions/Xdamage.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <ostream>
#include <thread>
#include <utility>

#include "started_process.h"
#include "temp_folder.h"

namespace {

int runXdotool(const std::string& arguments)
{
    const std::string command = "xdotool " + arguments + " >/dev/null 2>&1";
    return std::system(command.c_str());
}

// The last known status of each started process, so that isRunning and
// waitForExit can both reap it. Keyed by pid: a process started under the
// pid of an earlier one gets a fresh entry (startedRun).
struct Reaped {
    bool done = false;
    int status = 0;
};

bool reap(pid_t pid, bool block, Reaped& result)
{
    int status = 0;
    const pid_t got = waitpid(pid, &status, block ? 0 : WNOHANG);
    if (got != pid) return false;
    result.done = true;
    result.status = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    return true;
}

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
    if (!fileExists(copy)) {
        std::filesystem::copy_file(program, copy);
        chmod(copy.c_str(), 0755);
    }
    return copy;
}

}  // namespace

// Windows of the editor come and go while the tests look at them; an error
// about a window that just vanished is expected, not fatal. Where it matters
// whether a request failed, an XErrorCheck around it says so.
namespace {

unsigned long xErrorsSeen = 0;

int countXError(Display*, XErrorEvent*)
{
    ++xErrorsSeen;
    return 0;
}

// The X server answers asynchronously: syncing at both ends ties every error
// to the requests made in between.
struct XErrorCheck {
    Display* display;
    unsigned long before;
    explicit XErrorCheck(Display* d) : display(d)
    {
        XSync(display, False);
        before = xErrorsSeen;
    }
    bool failed()
    {
        XSync(display, False);
        return xErrorsSeen != before;
    }
};

// An X server resets when its last client leaves, and drops a connection
// that comes in while it does: the servers the tests start are told not to
// (-noreset), but one started elsewhere may. The server is there, as the
// test knows, so a refused connection is tried again.
Display* openDisplayPatiently()
{
    constexpr int kAttempts = 50;
    for (int attempt = 1; attempt <= kAttempts; ++attempt) {
        Display* display = XOpenDisplay(nullptr);
        if (display != nullptr) {
            if (attempt > 1) std::fprintf(stderr, "x_session: display opened at try %d\n", attempt);
            return display;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
    return nullptr;
}

}  // namespace

Display* testDisplay()
{
    static Display* display = nullptr;
    static std::string openedName;
    const char* name = std::getenv("DISPLAY");
    if (display == nullptr || openedName != (name ? name : "")) {
        // A server a test started and stopped itself is gone: its connection
        // is dropped without a word to it.
        XSetErrorHandler(countXError);
        display = name != nullptr ? openDisplayPatiently() : nullptr;
        openedName = name ? name : "";
    }
    return display;
}

namespace {

WindowImage captureArea(Drawable drawable, int x, int y, int width, int height)
{
    WindowImage image;
    XImage* shot = XGetImage(testDisplay(), drawable, x, y, static_cast<unsigned>(width),
                             static_cast<unsigned>(height), AllPlanes, ZPixmap);
    if (shot == nullptr) return image;
    image.width = width;
    image.height = height;
    image.pixels.resize(static_cast<std::size_t>(image.width * image.height));
    for (int row = 0; row < image.height; ++row) {
        for (int column = 0; column < image.width; ++column) {
            image.pixels[static_cast<std::size_t>(row * image.width + column)] =
                static_cast<std::uint32_t>(XGetPixel(shot, column, row));
        }
    }
    XDestroyImage(shot);
    return image;
}

}  // namespace

WindowImage captureWindow(Window window)
{
    XWindowAttributes attributes;
    if (!XGetWindowAttributes(testDisplay(), window, &attributes)) return WindowImage{};
    return captureArea(window, 0, 0, attributes.width, attributes.height);
}

WindowImage captureWindowArea(Window window, int x, int y, int width, int height)
{
    return captureArea(window, x, y, width, height);
}

WindowImage captureScreen(int x, int y, int width, int height)
{
    return captureArea(DefaultRootWindow(testDisplay()), x, y, width, height);
}

int screenWidth()
{
    return DisplayWidth(testDisplay(), DefaultScreen(testDisplay()));
}

bool windowOrigin(Window window, int& x, int& y)
{
    Display* display = testDisplay();
    Window child = 0;
    return XTranslateCoordinates(display, window, DefaultRootWindow(display), 0, 0, &x, &y,
                                 &child) != 0;
}

bool isViewable(Window window)
{
    XWindowAttributes attributes;
    return XGetWindowAttributes(testDisplay(), window, &attributes) &&
           attributes.map_state == IsViewable;
}

Window mapCover(int x, int y, int width, int height, Rgb colour)
{
    Display* display = testDisplay();
    XSetWindowAttributes attributes{};
    attributes.override_redirect = True;  // no window manager moves or frames it
    attributes.background_pixel = static_cast<unsigned long>(colour.red) << 16 |
                                  static_cast<unsigned long>(colour.green) << 8 |
                                  static_cast<unsigned long>(colour.blue);
    const Window cover =
        XCreateWindow(display, DefaultRootWindow(display), x, y, static_cast<unsigned>(width),
                      static_cast<unsigned>(height), 0, CopyFromParent, InputOutput, CopyFromParent,
                      CWOverrideRedirect | CWBackPixel, &attributes);
    XMapRaised(display, cover);
    XSync(display, False);
    return cover;
}

void destroyWindow(Window window)
{
    XDestroyWindow(testDisplay(), window);
    XSync(testDisplay(), False);
}

void unmapWindow(Window window)
{
    XUnmapWindow(testDisplay(), window);
    XSync(testDisplay(), False);
}

void mapWindow(Window window)
{
    XMapWindow(testDisplay(), window);
    XSync(testDisplay(), False);
}

void moveWindow(Window window, int x, int y)
{
    XMoveWindow(testDisplay(), window, x, y);
    XSync(testDisplay(), False);
}

DrawingWatch watchDrawing(Window window)
{
    Display* display = testDisplay();
    int eventBase = 0, errorBase = 0;
    DrawingWatch watch;
    if (!XDamageQueryExtension(display, &eventBase, &errorBase)) return watch;
    // Raw rectangles: every drawing is reported, none has to be acknowledged.
    watch.damage = XDamageCreate(display, window, XDamageReportRawRectangles);
    XSync(display, False);
    return watch;
}

void stopWatching(DrawingWatch& watch)
{
    if (watch.damage != 0) XDamageDestroy(testDisplay(), watch.damage);
    XSync(testDisplay(), False);
    watch.damage = 0;
}

int drawingsSince(DrawingWatch& watch)
{
    Display* display = testDisplay();
    int eventBase = 0, errorBase = 0;
    XDamageQueryExtension(display, &eventBase, &errorBase);
    XSync(display, False);
    int reports = 0;
    while (XPending(display) > 0) {
        XEvent event;
        XNextEvent(display, &event);
        if (event.type == eventBase + XDamageNotify &&
            reinterpret_cast<XDamageNotifyEvent&>(event).damage == watch.damage) {
            ++reports;
        }
    }
    return reports;
}

bool waitForQuiet(DrawingWatch& watch, double quietSeconds, double patience)
{
    using Clock = std::chrono::steady_clock;
    drawingsSince(watch);
    Clock::time_point quietSince = Clock::now();
    return waitUntil(
        [&] {
            if (drawingsSince(watch) > 0) quietSince = Clock::now();
            return std::chrono::duration<double>(Clock::now() - quietSince).count() >= quietSeconds;
        },
        patience);
}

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
    if (XGetWindowProperty(display, window, XInternAtom(display, name, False), 0, 1024, False, type,
                           &actualType, &format, &items, &remaining, &value) == Success &&
        value != nullptr) {
        bytes.assign(reinterpret_cast<const char*>(value),
                     items * static_cast<unsigned long>(format / 8));
        if (format == 32) {  // Xlib hands 32-bit items over as longs
            bytes.assign(reinterpret_cast<const char*>(value), items * sizeof(long));
        }
    }
    if (value != nullptr) XFree(value);
    return bytes;
}

bool windowManagerRunning()
{
    Display* display = testDisplay();
    return !windowProperty(DefaultRootWindow(display), "_NET_SUPPORTING_WM_CHECK", XA_WINDOW)
                .empty();
}

bool compositorRunning()
{
    Display* display = testDisplay();
    const std::string selection = "_NET_WM_CM_S" + std::to_string(DefaultScreen(display));
    return XGetSelectionOwner(display, XInternAtom(display, selection.c_str(), False)) != None;
}

void switchToDesktop(int desktop)
{
    runXdotool("set_desktop " + std::to_string(desktop));
}

void minimiseWindow(Window window)
{
    XIconifyWindow(testDisplay(), window, DefaultScreen(testDisplay()));
    XSync(testDisplay(), False);
}

std::string windowTitle(Window window)
{
    Display* display = testDisplay();
    const std::string title =
        windowProperty(window, "_NET_WM_NAME", XInternAtom(display, "UTF8_STRING", False));
    return title.empty() ? windowProperty(window, "WM_NAME", AnyPropertyType) : title;
}

std::vector<WindowIcon> windowIcons(Window window)
{
    Display* display = testDisplay();
    Atom actualType = 0;
    int format = 0;
    unsigned long items = 0, remaining = 0;
    unsigned char* value = nullptr;
    std::vector<WindowIcon> icons;
    // As many 32-bit items as a few large icons hold.
    constexpr long kLongest = 1 << 22;
    if (XGetWindowProperty(display, window, XInternAtom(display, "_NET_WM_ICON", False), 0,
                           kLongest, False, XA_CARDINAL, &actualType, &format, &items, &remaining,
                           &value) == Success &&
        value != nullptr && format == 32) {
        // Xlib hands 32-bit items over as longs: width, height, then pixels.
        const unsigned long* item = reinterpret_cast<const unsigned long*>(value);
        unsigned long at = 0;
        while (at + 2 <= items) {
            WindowIcon icon;
            icon.width = static_cast<int>(item[at]);
            icon.height = static_cast<int>(item[at + 1]);
            const unsigned long count = item[at] * item[at + 1];
            at += 2;
            if (count > items - at) break;
            for (unsigned long i = 0; i < count; ++i) {
                icon.pixels.push_back(static_cast<std::uint32_t>(item[at + i]));
            }
            at += count;
            icons.push_back(std::move(icon));
        }
    }
    if (value != nullptr) XFree(value);
    return icons;
}

namespace {

bool hasWindowType(Window window, const char* typeName)
{
    Display* display = testDisplay();
    const std::string types = windowProperty(window, "_NET_WM_WINDOW_TYPE", XA_ATOM);
    const long wanted = static_cast<long>(XInternAtom(display, typeName, False));
    for (std::size_t at = 0; at + sizeof(long) <= types.size(); at += sizeof(long)) {
        long type = 0;
        std::memcpy(&type, types.data() + at, sizeof type);
        if (type == wanted) return true;
    }
    return false;
}

}  // namespace

WindowFacts windowFacts(Window window)
{
    Display* display = testDisplay();
    WindowFacts facts;
    XErrorCheck check(display);
    facts.title = windowTitle(window);
    facts.dialog = hasWindowType(window, "_NET_WM_WINDOW_TYPE_DIALOG");
    Window owner = 0;
    facts.transient = XGetTransientForHint(display, window, &owner) != 0 && owner != 0;
    // Read again after the properties: a window destroyed while they were
    // read gives empty answers, which must not be taken for what it is.
    XWindowAttributes attributes;
    const bool viewable = XGetWindowAttributes(display, window, &attributes) != 0 &&
                          attributes.map_state == IsViewable;
    facts.exists = !check.failed() && viewable;
    return facts;
}

bool isDialog(Window window)
{
    const WindowFacts facts = windowFacts(window);
    return facts.exists && facts.dialog;
}

bool isMessageBox(const WindowFacts& facts)
{
    // Wine shows a Windows message box as a plain window without a title;
    // the editor's window always has one (the program's name until the
    // editor names it). Read from a window that still exists afterwards, an
    // empty title is the window's own, not the trace of one that went.
    return facts.exists && (facts.dialog || facts.transient || facts.title.empty());
}

bool isEditorWindow(const WindowFacts& facts)
{
    return facts.exists && !isMessageBox(facts) && facts.title == kEditorWindowTitle;
}

namespace {

bool belongsTo(Window window, pid_t pid)
{
    Display* display = testDisplay();
    Atom type = 0;
    int format = 0;
    unsigned long items = 0, remaining = 0;
    unsigned char* value = nullptr;
    const bool belongs =
        XGetWindowProperty(display, window, XInternAtom(display, "_NET_WM_PID", False), 0, 1, False,
                           XA_CARDINAL, &type, &format, &items, &remaining, &value) == Success &&
        value != nullptr && items == 1 &&
        *reinterpret_cast<unsigned long*>(value) == static_cast<unsigned long>(pid);
    if (value != nullptr) XFree(value);
    return belongs;
}

// A program's windows are children of the root, or, under a window manager
// that frames them, children of its frames: the search goes one level down.
void findWindowsOf(pid_t pid, Window parent, int levelsBelow, std::vector<Window>& found)
{
    Window root = 0, itsParent = 0;
    Window* children = nullptr;
    unsigned count = 0;
    if (!XQueryTree(testDisplay(), parent, &root, &itsParent, &children, &count)) return;
    for (unsigned i = 0; i < count; ++i) {
        if (belongsTo(children[i], pid)) {
            if (isViewable(children[i])) found.push_back(children[i]);
        } else if (levelsBelow > 0) {
            findWindowsOf(pid, children[i], levelsBelow - 1, found);
        }
    }
    if (children != nullptr) XFree(children);
}

}  // namespace

std::vector<Window> windowsOfProcess(pid_t pid)
{
    std::vector<Window> found;
    findWindowsOf(pid, DefaultRootWindow(testDisplay()), 1, found);
    return found;
}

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
    XSync(display, False);
}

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

void releaseHeldKeys()
{
    Display* display = testDisplay();
    char keys[32];
    XQueryKeymap(display, keys);
    for (int code = 8; code < 256; ++code) {
        if ((keys[code / 8] & (1 << (code % 8))) != 0) {
            XTestFakeKeyEvent(display, static_cast<unsigned>(code), False, CurrentTime);
        }
    }
    Window root = 0, child = 0;
    int rootX = 0, rootY = 0, x = 0, y = 0;
    unsigned buttons = 0;
    XQueryPointer(display, DefaultRootWindow(display), &root, &child, &rootX, &rootY, &x, &y,
                  &buttons);
    for (unsigned button = 1; button <= 5; ++button) {
        if ((buttons & (Button1Mask << (button - 1))) != 0) {
            XTestFakeButtonEvent(display, button, False, CurrentTime);
        }
    }
    XSync(display, False);
}

EditorRun startEditorProcess(const std::string& editorPath, const std::string& workingFolder,
                             const std::vector<std::string>& arguments, DisplayUse display,
                             bool asUnprivileged, const std::string& errorLog)
{
    std::vector<std::string> command;
    if (asUnprivileged && geteuid() == 0) {
        command = {"/usr/bin/setpriv", "--reuid=65534", "--regid=65534", "--clear-groups",
                   copyReachableByAnyone(editorPath)};
    } else {
        command.push_back(editorPath);
    }
    command.insert(command.end(), arguments.begin(), arguments.end());

    return startedRun(startProcess(command, [&] {
        workIn(workingFolder);
        // As a shell starts a command in the foreground, whatever this test
        // program was started as: in a script's background job SIGINT and
        // SIGQUIT come ignored, and an editor started so keeps them ignored.
        for (const int quitSignal : {SIGHUP, SIGINT, SIGQUIT, SIGTERM}) signal(quitSignal, SIG_DFL);
        if (display == DisplayUse::none) unsetenv("DISPLAY");
        sendStreamToNothing(STDIN_FILENO);
        if (!errorLog.empty()) sendStreamToFile(STDERR_FILENO, errorLog);
    }));
}

EditorRun startedRun(pid_t pid)
{
    EditorRun run;
    run.pid = pid;
    // The system gives a pid again once its process is reaped, and on a busy
    // machine it goes round all of them in well under a minute: a process
    // started under the pid of one reaped earlier starts with no status of
    // its own, or it would be taken as exited, with the earlier one's
    // status, while it still runs.
    if (pid > 0) reapedOf(run) = Reaped{};
    return run;
}

bool isRunning(EditorRun& run)
{
    Reaped& reaped = reapedOf(run);
    if (!reaped.done) reap(run.pid, false, reaped);
    return !reaped.done;
}

int waitForExit(EditorRun& run, double seconds)
{
    Reaped& reaped = reapedOf(run);
    if (waitUntil([&] { return !isRunning(run); }, seconds)) return reaped.status;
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
                if (isMessageBox(windowFacts(window))) box = window;
            }
            return box != 0;
        },
        seconds);
    return box;
}

namespace {

// The box takes keys once it is mapped and focused. Repeated until it goes
// away, as a user would. Only a box found to be one counts: it is answered
// when it is gone.
bool answerBox(const EditorRun& run, const std::function<void()>& answer, double seconds)
{
    const Window box = waitForMessageBox(run, seconds);
    if (box == 0) return false;
    return waitUntil(
        [&] {
            focusWindow(box);
            answer();
            std::this_thread::sleep_for(std::chrono::milliseconds(100));
            return !windowFacts(box).exists;
        },
        seconds);
}

}  // namespace

bool answerMessageBox(const EditorRun& run, double seconds)
{
    // Return activates its one button.
    return answerBox(
        run, [] { tapKey("Return"); }, seconds);
}

bool answerQuestion(const EditorRun& run, const std::string& buttonLetter, double seconds)
{
    return answerBox(
        run,
        [&] {
            pressKey("Alt_L");
            tapKey(buttonLetter);
            releaseKey("Alt_L");
        },
        seconds);
}

bool closeMessageBox(const EditorRun& run, double seconds)
{
    return answerBox(
        run, [] { tapKey("Escape"); }, seconds);
}

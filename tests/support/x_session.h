// What the tests that run under a real X server share: reading pixels back
// from a window, finding a process's windows, real key events through XTest
// (xdotool), and starting and stopping the editor as a process.
#pragma once

#include <sys/types.h>

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "window_image.h"

// The X types, without the X headers' macros (they clash with the test
// framework's names).
struct _XDisplay;
using XWindow = unsigned long;

// The display named by $DISPLAY, opened once (again if $DISPLAY changes);
// null without one.
_XDisplay* testDisplay();

// The window's contents as the X server shows them.
WindowImage captureWindow(XWindow window);

// A rectangle of the window's contents.
WindowImage captureWindowArea(XWindow window, int x, int y, int width, int height);

// A rectangle of the screen as it is shown, whatever window is on top.
WindowImage captureScreen(int x, int y, int width, int height);

int screenWidth();

// Where the window's top-left corner is on the screen; false if it is gone.
bool windowOrigin(XWindow window, int& x, int& y);

// True while the window is mapped and all its ancestors are.
bool isViewable(XWindow window);

// Another program's window, filled with one colour, over the screen at
// (x, y) above every other window. Placed there directly, past any window
// manager, as a menu or a tooltip is; gone with destroyWindow.
XWindow mapCover(int x, int y, int width, int height, Rgb colour);
void destroyWindow(XWindow window);

// True when a window manager runs on the display (it names its check window
// on the root, as window managers of the freedesktop.org conventions do).
bool windowManagerRunning();

// True when a compositing manager runs on the display (it owns the screen's
// _NET_WM_CM_S0 selection).
bool compositorRunning();

// Shows another of the window manager's desktops (workspaces).
void switchToDesktop(int desktop);

// What a user, or a window manager, does to the editor's window. Minimising
// asks the window manager to; mapping the window restores it.
void minimiseWindow(XWindow window);
void unmapWindow(XWindow window);
void mapWindow(XWindow window);
void moveWindow(XWindow window, int x, int y);

// Counts the X server's reports of drawing into a window (the DAMAGE
// extension), to see whether a program is drawing at all.
struct DrawingWatch {
    unsigned long damage = 0;
};
DrawingWatch watchDrawing(XWindow window);
void stopWatching(DrawingWatch& watch);
// The reports that came in since the last call.
int drawingsSince(DrawingWatch& watch);
// True once `quietSeconds` go by without the window being drawn into,
// false if that doesn't happen within `patience` seconds.
bool waitForQuiet(DrawingWatch& watch, double quietSeconds, double patience);

// Asks the window to close, as a window manager's close button does.
void requestWindowClose(XWindow window);

// Closes the connection of the window's client, as xkill does.
void killClientOf(XWindow window);

// Top-level windows whose _NET_WM_PID is `pid` (the editor's window, or a
// message box it shows).
std::vector<XWindow> windowsOfProcess(pid_t pid);

// Polls every 10 ms until `condition` holds or `seconds` have passed.
bool waitUntil(const std::function<bool()>& condition, double seconds);

// Real key presses through XTest, to the window that has the input focus.
void focusWindow(XWindow window);
void pressKey(const std::string& keyName);    // key down only
void releaseKey(const std::string& keyName);  // key up only
void tapKey(const std::string& keyName);      // down, then up
// Lets go of every key and mouse button the X server holds down. The server
// outlives each test: a key that a test pressed and never let go (it failed
// or was killed between the two) would stay down, and the next test's own
// press of that key would then be no press at all.
void releaseHeldKeys();

struct EditorRun {
    pid_t pid = -1;
};

enum class DisplayUse { inherited, none };

// Starts the editor in `workingFolder` with the given arguments, with the
// quit signals (SIGHUP, SIGINT, SIGQUIT, SIGTERM) at their defaults; with
// `asUnprivileged` as root, it runs as the user nobody. Its standard error
// goes to `errorLog` where one is named.
EditorRun startEditorProcess(const std::string& editorPath, const std::string& workingFolder,
                             const std::vector<std::string>& arguments,
                             DisplayUse display = DisplayUse::inherited,
                             bool asUnprivileged = false, const std::string& errorLog = "");

// The run of a process this test program has just started as its child,
// `pid` from fork: nothing known yet of how it ends.
EditorRun startedRun(pid_t pid);

// True while the process has not exited.
bool isRunning(EditorRun& run);

// Waits for the exit and returns the 8-bit status, or -1 (having killed the
// process) if it did not end in time.
int waitForExit(EditorRun& run, double seconds);

// The window's title as the window manager would show it.
std::string windowTitle(XWindow window);

// The icons the window gives the window manager (_NET_WM_ICON): each one's
// size and pixels, 0xAARRGGBB row by row.
struct WindowIcon {
    int width = 0;
    int height = 0;
    std::vector<std::uint32_t> pixels;
};
std::vector<WindowIcon> windowIcons(XWindow window);

// The title the editor gives its window.
inline constexpr const char* kEditorWindowTitle = "Gorvane Level Editor";

// What the tests tell windows apart by, read in one go. A window that was
// destroyed while it was read does not exist: its other answers mean
// nothing.
struct WindowFacts {
    bool exists = false;  // still there, and shown, after everything was read
    std::string title;
    bool dialog = false;     // _NET_WM_WINDOW_TYPE_DIALOG
    bool transient = false;  // WM_TRANSIENT_FOR: it belongs to another window
};
WindowFacts windowFacts(XWindow window);

// True for a dialog window, such as a message box.
bool isDialog(XWindow window);

// A message box: a dialog window (GTK's), one held over another window, or
// one without a title (a Windows message box under Wine).
bool isMessageBox(const WindowFacts& facts);

// The editor's main window: shown under the editor's title, and no box.
bool isEditorWindow(const WindowFacts& facts);

// The message box the process shows, once it is there; 0 if none appeared
// in time. Its text is drawn by the toolkit and can't be read back here.
XWindow waitForMessageBox(const EditorRun& run, double seconds);

// Answers the message box the process shows (with Return on its default
// button). Returns false if none appeared in time.
bool answerMessageBox(const EditorRun& run, double seconds);

// Answers the yes/no box the process shows as a user does from the
// keyboard, with Alt and the letter of the button ("y" or "n"). Returns
// false if none appeared, or it didn't go away, in time.
bool answerQuestion(const EditorRun& run, const std::string& buttonLetter, double seconds);

// Closes the box the process shows without answering it, as Escape does.
// Returns false if none appeared, or it didn't go away, in time.
bool closeMessageBox(const EditorRun& run, double seconds);

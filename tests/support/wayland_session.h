// What the tests under a Wayland desktop need besides the X helpers: the
// compositor (sway) told what to do with a window, the picture it shows read
// back, and a window it manages placed over the editor's. The editor's
// window is an X window on Xwayland; its X id names it to sway too.
#pragma once

#include <sys/types.h>

#include <string>

#include "window_image.h"
#include "x_session.h"

// True in a sway session that test.sh started for these tests
// (tools/sway.sh), which names itself in GORVANE_TEST_DESKTOP.
bool underSway();

// Runs one sway command (swaymsg); true if sway did it.
bool swayCommand(const std::string& command);

// The same command for one window only.
bool swayCommandFor(XWindow window, const std::string& command);

// True when the X display is Xwayland's (its outputs are named XWAYLAND...).
bool displayIsXwayland();

// True while the process shows a window of its own on Wayland (not through
// Xwayland), as the message box library does when it may choose.
bool hasWaylandWindow(pid_t pid);

// Closes the process's Wayland windows, as their close button would.
void closeWaylandWindows(pid_t pid);

// A rectangle of the picture the compositor shows (read back with grim),
// in the same coordinates as X's root window; empty if it couldn't be read.
WindowImage captureOutput(int x, int y, int width, int height);

// Another program's ordinary window, filled with one colour, of a fixed
// size, so that sway floats it (centred, over the editor's) and gives it the
// focus, as it does any new window; gone with destroyWindow.
XWindow mapFloatingWindow(int width, int height, Rgb colour);

/*
 * Drives and observes a sway desktop mostly through other programs: swaymsg acts on windows picked
 * by criteria, xrandr tells whether the X display is Xwayland's, and grim takes a picture that is
 * parsed into a WindowImage. A program that is missing or fails shows only as false or an empty
 * image. mapFloatingWindow instead talks to the X server itself, over the tests' shared display
 * connection.
 */
#include "wayland_session.h"

#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <sstream>
#include <vector>

#include "started_process.h"

namespace {

// Runs a program with its standard output to /dev/null; true if it ended
// with status 0.
bool runQuietly(const std::vector<std::string>& command)
{
    const pid_t child = startProcess(command, [] { sendStreamToNothing(STDOUT_FILENO); });
    int status = 0;
    // The pid is checked first, as waitpid with -1 would reap some other child of the test.
    return child > 0 && waitpid(child, &status, 0) == child && WIFEXITED(status) &&
           WEXITSTATUS(status) == 0;
}

// What a shell command writes to its standard output.
std::string outputOf(const std::string& command)
{
    std::string output;
    FILE* pipe = popen(command.c_str(), "r");
    if (pipe == nullptr) return output;
    char buffer[65536];
    std::size_t got = 0;
    while ((got = std::fread(buffer, 1, sizeof buffer, pipe)) > 0) output.append(buffer, got);
    pclose(pipe);
    return output;
}

// A binary PPM (P6, 8 bits a channel) as grim writes it.
WindowImage fromPpm(const std::string& ppm)
{
    WindowImage image;
    std::istringstream header(ppm);
    std::string magic;
    int width = 0, height = 0, maximum = 0;
    header >> magic >> width >> height >> maximum;
    if (magic != "P6" || maximum != 255 || width <= 0 || height <= 0) return image;
    // tellg stands just after the maximum's last digit. For a 2 by 1 picture headed "P6", "2 1"
    // and "255" on lines of their own, that is 10, so the pixels start at 11 and the data must
    // reach 17 bytes.
    const std::size_t start = static_cast<std::size_t>(header.tellg()) + 1;  // one blank
    const std::size_t count = static_cast<std::size_t>(width) * static_cast<std::size_t>(height);
    // The size is set only after this check, so a picture cut short comes back as an empty image.
    if (ppm.size() < start + 3 * count) return image;
    image.width = width;
    image.height = height;
    image.pixels.resize(count);
    for (std::size_t i = 0; i < count; ++i) {
        const auto byte = [&](std::size_t k) {
            // Through unsigned char, so that a byte above 127 isn't sign-extended over the other
            // channels.
            return static_cast<std::uint32_t>(static_cast<unsigned char>(ppm[start + 3 * i + k]));
        };
        // Packed as 0xRRGGBB: red 18, green 52 and blue 86 give 0x123456.
        image.pixels[i] = byte(0) << 16 | byte(1) << 8 | byte(2);
    }
    return image;
}

}  // namespace

bool underSway()
{
    const char* desktop = std::getenv("GORVANE_TEST_DESKTOP");
    // swaymsg finds the compositor through SWAYSOCK, so the desktop's name alone isn't enough.
    return desktop != nullptr && std::string(desktop) == "sway" && std::getenv("SWAYSOCK");
}

bool swayCommand(const std::string& command)
{
    return runQuietly({"swaymsg", "--", command});
}

bool swayCommandFor(XWindow window, const std::string& command)
{
    // The criteria limit the command to the one window with this X id.
    return swayCommand("[id=" + std::to_string(window) + "] " + command);
}

namespace {

std::string waylandWindowsOf(pid_t pid)
{
    // The shell criterion leaves out windows the same process shows through Xwayland. The blank at
    // the end parts the criteria from the command added to them.
    return "[pid=" + std::to_string(pid) + " shell=\"xdg_shell\"] ";
}

}  // namespace

bool hasWaylandWindow(pid_t pid)
{
    return swayCommand(waylandWindowsOf(pid) + "nop");  // fails where nothing matches
}

void closeWaylandWindows(pid_t pid)
{
    // In sway, kill asks the windows to close; it sends the process no signal.
    swayCommand(waylandWindowsOf(pid) + "kill");
}

bool displayIsXwayland()
{
    // Xwayland names its outputs XWAYLAND0 and so on.
    return outputOf("xrandr --query 2>/dev/null").find("XWAYLAND") != std::string::npos;
}

WindowImage captureOutput(int x, int y, int width, int height)
{
    // The form grim takes, such as "10,20 300x200".
    const std::string area = std::to_string(x) + "," + std::to_string(y) + " " +
                             std::to_string(width) + "x" + std::to_string(height);
    return fromPpm(outputOf("grim -t ppm -g '" + area + "' - 2>/dev/null"));
}

XWindow mapFloatingWindow(int width, int height, Rgb colour)
{
    Display* display = testDisplay();
    // The same 0xRRGGBB layout as fromPpm gives, so the two can be compared; it suits a visual
    // with 8 bits a channel in that order.
    const unsigned long pixel = static_cast<unsigned long>(colour.red) << 16 |
                                static_cast<unsigned long>(colour.green) << 8 |
                                static_cast<unsigned long>(colour.blue);
    const Window window =
        XCreateSimpleWindow(display, DefaultRootWindow(display), 0, 0, static_cast<unsigned>(width),
                            static_cast<unsigned>(height), 0, pixel, pixel);
    // A window that can't be resized is one sway floats rather than tiles.
    XSizeHints* hints = XAllocSizeHints();
    hints->flags = PMinSize | PMaxSize;
    hints->min_width = hints->max_width = width;
    hints->min_height = hints->max_height = height;
    // Set before the window is mapped, which is when sway chooses between floating and tiling.
    XSetWMNormalHints(display, window, hints);
    XFree(hints);
    XStoreName(display, window, "Another program");
    XMapWindow(display, window);
    // Waits until the X server has handled the requests, not until sway has shown the window.
    XSync(display, False);
    return window;
}

// Under a Wayland desktop the editor runs through Xwayland. test.sh runs
// these tests in a headless sway session of their own (tools/sway.sh),
// where the compositor, not an X window manager, covers, moves, hides and
// shows the window, and where the session's end takes Xwayland, and with it
// the editor's display. What the compositor shows is read back from it.
#include <signal.h>
#include <sys/stat.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <thread>

#include "editor_session.h"
#include "wayland_session.h"

namespace {

const Rgb kCoverColour{200, 40, 160};

using Clock = std::chrono::steady_clock;

// The editor's window as the compositor shows it on the output.
WindowImage shownByCompositor(XWindow editor)
{
    int x = 0, y = 0;
    if (!windowOrigin(editor, x, y)) return WindowImage{};
    return captureOutput(x, y, 768, 672);
}

bool samePicture(const WindowImage& a, const WindowImage& b)
{
    return a.width == b.width && a.height == b.height && a.pixels == b.pixels;
}

// Waits until the output no longer shows the editor's picture where it was.
void waitUntilNotShown(const WindowImage& picture, int x, int y, const char* what)
{
    ASSERT_TRUE(
        waitUntil([&] { return !samePicture(captureOutput(x, y, 768, 672), picture); }, kPatience))
        << "the editor's window is still shown after " << what;
}

// Another window over the editor's until it is destroyed again; returns
// once the compositor has shown it at (left, top) within the editor's.
void coverUntilShown(XWindow editor, XWindow cover, int left, int top)
{
    int x = 0, y = 0;
    const bool placed = windowOrigin(editor, x, y);
    const bool shown =
        placed &&
        waitUntil([&] { return captureOutput(x + left, y + top, 1, 1).at(0, 0) == kCoverColour; },
                  kPatience);
    destroyWindow(cover);
    ASSERT_TRUE(shown) << "the compositor never showed the other window over the editor's";
}

// A menu or a tooltip: placed directly, past the window manager.
void coverAllLikeAMenu(XWindow editor)
{
    int x = 0, y = 0;
    ASSERT_TRUE(windowOrigin(editor, x, y));
    coverUntilShown(editor, mapCover(x, y, 768, 672, kCoverColour), 384, 336);
}

void coverPartLikeAMenu(XWindow editor)
{
    int x = 0, y = 0;
    ASSERT_TRUE(windowOrigin(editor, x, y));
    coverUntilShown(editor, mapCover(x + 24, y + 120, 400, 300, kCoverColour), 30, 126);
}

// Another program's window, which sway places over the editor's, centred
// as the editor's is, and which takes the focus until it closes.
void anotherWindowOverIt(XWindow editor)
{
    coverUntilShown(editor, mapFloatingWindow(800, 700, kCoverColour), 384, 336);
}

void anotherWorkspaceAndBack(XWindow editor)
{
    int x = 0, y = 0;
    ASSERT_TRUE(windowOrigin(editor, x, y));
    const WindowImage shown = captureOutput(x, y, 768, 672);
    ASSERT_TRUE(swayCommand("workspace gorvane-other"));
    waitUntilNotShown(shown, x, y, "another workspace was shown");
    ASSERT_TRUE(swayCommand("workspace back_and_forth"));
}

void scratchpadAndBack(XWindow editor)
{
    int x = 0, y = 0;
    ASSERT_TRUE(windowOrigin(editor, x, y));
    const WindowImage shown = captureOutput(x, y, 768, 672);
    ASSERT_TRUE(swayCommandFor(editor, "move scratchpad"));
    waitUntilNotShown(shown, x, y, "it went to the scratchpad");
    ASSERT_TRUE(swayCommandFor(editor, "scratchpad show"));
}

// All but a strip 200 pixels wide goes past the output's right edge.
void movedPartlyOffTheOutputAndBack(XWindow editor)
{
    int x = 0, y = 0;
    ASSERT_TRUE(windowOrigin(editor, x, y));
    ASSERT_TRUE(swayCommandFor(
        editor, "move position " + std::to_string(screenWidth() - 200) + " " + std::to_string(y)));
    int nowX = 0, nowY = 0;
    ASSERT_TRUE(waitUntil(
        [&] { return windowOrigin(editor, nowX, nowY) && nowX + 768 > screenWidth(); }, kPatience))
        << "the window never moved off the output";
    ASSERT_TRUE(swayCommandFor(editor, "move position center"));
    ASSERT_TRUE(waitUntil(
        [&] { return windowOrigin(editor, nowX, nowY) && nowX + 768 <= screenWidth(); }, kPatience))
        << "the window never came back";
}

// A window made fullscreen (as sway's key for it does) is given the whole
// output, whatever size it asked for, and its own size back afterwards.
void fullscreenAndBack(XWindow editor)
{
    ASSERT_TRUE(swayCommandFor(editor, "fullscreen enable"));
    ASSERT_TRUE(waitUntil([&] { return captureWindow(editor).width == screenWidth(); }, kPatience))
        << "the window was never made fullscreen";
    ASSERT_TRUE(swayCommandFor(editor, "fullscreen disable"));
    ASSERT_TRUE(waitUntil([&] { return captureWindow(editor).width == 768; }, kPatience))
        << "the window never got its size back";
}

struct Disturbance {
    const char* name;
    void (*disturb)(XWindow editor);
};

void PrintTo(const Disturbance& disturbance, std::ostream* out)
{
    *out << disturbance.name;
}

const Disturbance kDisturbances[] = {
    {"AMenuOverAllOfIt", coverAllLikeAMenu},
    {"AMenuOverPartOfIt", coverPartLikeAMenu},
    {"AnotherWindowOverIt", anotherWindowOverIt},
    {"AnotherWorkspaceShownAndThisOneAgain", anotherWorkspaceAndBack},
    {"HiddenInTheScratchpadAndShownAgain", scratchpadAndBack},
    {"MovedPartlyOffTheOutputAndBack", movedPartlyOffTheOutputAndBack},
    {"MadeFullscreenAndBack", fullscreenAndBack},
};

}  // namespace

class OnWayland : public Editor {
protected:
    void SetUp() override
    {
        if (!underSway()) GTEST_SKIP() << "not in a sway session (test.sh runs these in one)";
        Editor::SetUp();
    }
};

class DisturbedOnWayland : public OnWayland, public ::testing::WithParamInterface<Disturbance> {};

// What the compositor does to the window, the editor's picture comes back,
// in the window and on the output; then it is idle again, and keys reach it
// without the test handing it the focus, as sway gives it back.
TEST_P(DisturbedOnWayland, TheCompositorShowsItsPictureAgain)
{
    writeFile(work.file("level.lvl"), levelWith(9, 11, '5'));
    start({"level.lvl"});
    waitForFirstFrame();
    editFirstCell();
    const WindowImage before = captureWindow(window);
    ASSERT_TRUE(
        waitUntil([&] { return samePicture(shownByCompositor(window), before); }, kPatience))
        << "the compositor never showed the editor's picture";

    GetParam().disturb(window);
    if (HasFatalFailure()) return;
    WindowImage inWindow, onOutput;
    EXPECT_TRUE(waitUntil(
        [&] {
            inWindow = captureWindow(window);
            onOutput = shownByCompositor(window);
            return samePicture(inWindow, before) && samePicture(onOutput, before);
        },
        kPatience))
        << differingPixels(before, inWindow) << " pixels of the window and "
        << differingPixels(before, onOutput) << " on the output differ from before";

    DrawingWatch watch = watchDrawing(window);
    ASSERT_NE(watch.damage, 0u) << "Xwayland has no DAMAGE extension";
    EXPECT_TRUE(waitForQuiet(watch, 1.0, kPatience))
        << "the editor keeps drawing an unchanged picture";
    stopWatching(watch);

    raiseFirstCell();
    tapKey("Escape");
    EXPECT_EQ(waitForExit(run, kPatience), 0);
    std::string expected = levelWith(9, 11, '5');
    expected[2 * kLineLength] = '2';
    EXPECT_EQ(readFile(work.file("level.lvl")), expected);
}

INSTANTIATE_TEST_SUITE_P(Sway, DisturbedOnWayland, ::testing::ValuesIn(kDisturbances),
                         [](const ::testing::TestParamInfo<Disturbance>& info) {
                             return std::string(info.param.name);
                         });

// Sway's own close (its kill command, a title bar's close button) asks the
// window to close, and the editor saves as on Escape.
TEST_F(OnWayland, ClosedBySwayItSavesAndEnds)
{
    writeFile(work.file("level.lvl"), levelWith(4, 6, '6'));
    start({"level.lvl"});
    waitForFirstFrame();
    editFirstCell();
    ASSERT_TRUE(swayCommandFor(window, "kill"));
    EXPECT_EQ(waitForExit(run, kPatience), 0);
    EXPECT_EQ(readFile(work.file("level.lvl")), withFirstCellRaised(levelWith(4, 6, '6')));
}

// With a Wayland display named, the message box library (GTK) shows its
// box as a Wayland window of its own, not through Xwayland, even beside the
// editor's X window; and a desktop without Xwayland still gets the box that
// says the editor can't start. test.sh runs the other tests with
// GDK_BACKEND=x11, so that their helpers find the boxes on X; these let GTK
// choose as it does on a desktop. Sway closes the box, as its button would.
TEST_F(OnWayland, MessageBoxesShowAsWaylandWindows)
{
    ASSERT_NE(std::getenv("WAYLAND_DISPLAY"), nullptr) << "no Wayland display named";
    const char* backend = std::getenv("GDK_BACKEND");
    const std::string savedBackend = backend ? backend : "";
    unsetenv("GDK_BACKEND");
    const struct {
        const char* what;
        std::function<void()> begin;
        int status;
    } cases[] = {
        {"no X display: a desktop without Xwayland",
         [this] {
             run =
                 startEditorProcess(EDITOR_PATH, work.path, {"levels/kept.lvl"}, DisplayUse::none);
         },
         255},
        {"a level that can't be read",
         [this] {
             mkdir(work.file("levels/folder.lvl").c_str(), 0755);
             start({"levels/folder.lvl"});
         },
         255},
        {"a save that fails, with the editor's window open",
         [this] {
             start({"gone/level.lvl"});
             waitForFirstFrame();
             tapKey("Escape");
         },
         1},
    };
    writeFile(work.file("levels/kept.lvl"), levelWith(6, 6, '6'));
    for (const auto& c : cases) {
        c.begin();
        if (HasFatalFailure()) break;
        EXPECT_TRUE(waitUntil([&] { return hasWaylandWindow(run.pid); }, kPatience))
            << c.what << ": no message box on Wayland";
        // Closed again until it is gone, as a user would if it didn't go.
        EXPECT_TRUE(waitUntil(
            [&] {
                closeWaylandWindows(run.pid);
                std::this_thread::sleep_for(std::chrono::milliseconds(100));
                return !isRunning(run);
            },
            kPatience))
            << c.what << ": the box never went, or the editor never ended";
        EXPECT_EQ(waitForExit(run, kPatience), c.status) << c.what;
    }
    EXPECT_EQ(readFile(work.file("levels/kept.lvl")), levelWith(6, 6, '6'));
    setenv("GDK_BACKEND", savedBackend.c_str(), 1);
    if (savedBackend.empty()) unsetenv("GDK_BACKEND");
}

// The session ends under the editor with an edit not yet saved: sway logs
// out, or dies, and Xwayland ends with it. The edit is saved and the editor
// ends with status 0, as for any lost display. Each case ends its session,
// so test.sh runs each in a session of its own.
class WaylandSessionEnd : public OnWayland {
protected:
    void editThenEndTheSession(void (*endSession)(), const char* what)
    {
        writeFile(work.file("level.lvl"), levelWith(11, 3, '4'));
        start({"level.lvl"});
        waitForFirstFrame();
        editFirstCell();
        const auto ended = Clock::now();
        endSession();
        if (HasFatalFailure()) return;
        EXPECT_EQ(waitForExit(run, kPatience), 0) << what;
        const std::chrono::duration<double> ending = Clock::now() - ended;
        std::printf("%s: the editor ended %.3f s later\n", what, ending.count());
        EXPECT_EQ(readFile(work.file("level.lvl")), withFirstCellRaised(levelWith(11, 3, '4')));
    }
};

TEST_F(WaylandSessionEnd, SwayExitingSavesTheEditAndEndsTheEditor)
{
    // Sway ends before it answers, so swaymsg can't report success.
    editThenEndTheSession([] { swayCommand("exit"); }, "sway exited");
}

TEST_F(WaylandSessionEnd, SwayKilledSavesTheEditAndEndsTheEditor)
{
    editThenEndTheSession(
        [] {
            const char* pid = std::getenv("GORVANE_SWAY_PID");
            ASSERT_NE(pid, nullptr) << "tools/sway.sh names sway's process";
            ASSERT_EQ(kill(static_cast<pid_t>(std::atol(pid)), SIGKILL), 0);
        },
        "sway killed");
}

// test.sh names the desktop it started in GORVANE_TEST_DESKTOP; one that is
// not what it says fails here, instead of the tests passing on a bare X server.
TEST(WaylandDesktop, IsSwayWithXwayland)
{
    const char* desktop = std::getenv("GORVANE_TEST_DESKTOP");
    if (desktop == nullptr || std::string(desktop) != "sway") GTEST_SKIP() << "not under sway";
    ASSERT_NE(std::getenv("SWAYSOCK"), nullptr) << "no sway session";
    ASSERT_NE(testDisplay(), nullptr) << "no X display";
    EXPECT_TRUE(swayCommand("nop")) << "sway doesn't answer";
    EXPECT_TRUE(displayIsXwayland()) << "the X display is not Xwayland's";
    EXPECT_TRUE(waitUntil(windowManagerRunning, kPatience)) << "no X window manager in sway";
    EXPECT_EQ(captureOutput(0, 0, 16, 16).width, 16) << "the compositor's picture can't be read";
}

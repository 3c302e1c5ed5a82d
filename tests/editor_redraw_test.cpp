// The editor draws only when its picture changes, so the window must get its
// picture back whenever it loses it: covered by another window, unmapped,
// moved off the screen. Checked by the window's pixels before and after.
#include <chrono>
#include <cstdlib>
#include <thread>

#include "editor_session.h"

// The editor run as a user runs it (editor_session.h), for this file's tests.
using EditorRedraw = Editor;

namespace {

const Rgb kCoverColour{20, 180, 90};

// Another window over part of the editor's, until it is destroyed again;
// returns once the screen showed it there.
void coverAndUncover(XWindow editor, int left, int top, int width, int height)
{
    int x = 0, y = 0;
    ASSERT_TRUE(windowOrigin(editor, x, y));
    ASSERT_NE(captureScreen(x + left, y + top, 1, 1).at(0, 0), kCoverColour)
        << "the editor shows the other window's colour there already";
    const XWindow cover = mapCover(x + left, y + top, width, height, kCoverColour);
    const bool shown = waitUntil(
        [&] { return captureScreen(x + left, y + top, 1, 1).at(0, 0) == kCoverColour; }, kPatience);
    destroyWindow(cover);
    ASSERT_TRUE(shown) << "the other window never showed";
}

void coverAll(XWindow editor)
{
    coverAndUncover(editor, 0, 0, 768, 672);
}

// Over the edited cell and the middle of the window.
void coverPart(XWindow editor)
{
    coverAndUncover(editor, 24, 120, 400, 300);
}

void unmapAndMapAgain(XWindow editor)
{
    unmapWindow(editor);
    ASSERT_TRUE(waitUntil([&] { return !isViewable(editor); }, kPatience)) << "still mapped";
    mapWindow(editor);
    ASSERT_TRUE(waitUntil([&] { return isViewable(editor); }, kPatience)) << "never mapped again";
}

// Only a window manager minimises; without one there is nothing to test.
void minimiseAndRestore(XWindow editor)
{
    if (!windowManagerRunning()) GTEST_SKIP() << "no window manager (test.sh runs this under one)";
    minimiseWindow(editor);
    ASSERT_TRUE(waitUntil([&] { return !isViewable(editor); }, kPatience)) << "never minimised";
    mapWindow(editor);
    ASSERT_TRUE(waitUntil([&] { return isViewable(editor); }, kPatience)) << "never restored";
}

// Another desktop shown and this one again; only a window manager has them.
void switchDesktopAndBack(XWindow editor)
{
    if (!windowManagerRunning()) GTEST_SKIP() << "no window manager (test.sh runs this under one)";
    switchToDesktop(1);
    ASSERT_TRUE(waitUntil([&] { return !isViewable(editor); }, kPatience)) << "still shown";
    switchToDesktop(0);
    ASSERT_TRUE(waitUntil([&] { return isViewable(editor); }, kPatience)) << "never shown again";
}

// All but a strip about 200 pixels wide goes past the right edge of the
// screen, then the window comes back (a window manager may put its frame,
// not the window, where it is asked to, so "back" is wholly on the screen).
void moveOffScreenAndBack(XWindow editor)
{
    int x = 0, y = 0;
    ASSERT_TRUE(windowOrigin(editor, x, y));
    ASSERT_LE(x + 768, screenWidth() - 200) << "no room to move the window";
    moveWindow(editor, screenWidth() - 200, y);
    int nowX = 0, nowY = 0;
    ASSERT_TRUE(waitUntil(
        [&] { return windowOrigin(editor, nowX, nowY) && nowX + 768 > screenWidth(); }, kPatience))
        << "the window never moved off the screen";
    moveWindow(editor, x, y);
    ASSERT_TRUE(waitUntil(
        [&] { return windowOrigin(editor, nowX, nowY) && nowX + 768 <= screenWidth(); }, kPatience))
        << "the window never came back";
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
    {"AnotherWindowOverAllOfIt", coverAll},
    {"AnotherWindowOverPartOfIt", coverPart},
    {"UnmappedAndMappedAgain", unmapAndMapAgain},
    {"MinimisedAndRestored", minimiseAndRestore},
    {"AnotherDesktopShownAndThisOneAgain", switchDesktopAndBack},
    {"MovedPartlyOffTheScreenAndBack", moveOffScreenAndBack},
};

}  // namespace

class Disturbed : public Editor, public ::testing::WithParamInterface<Disturbance> {};

TEST_P(Disturbed, TheWindowGetsItsPictureBack)
{
    writeFile(work.file("level.lvl"), levelWith(9, 11, '5'));
    start({"level.lvl"});
    waitForFirstFrame();
    editFirstCell();
    const WindowImage before = captureWindow(window);
    GetParam().disturb(window);
    if (HasFatalFailure() || IsSkipped()) return;
    WindowImage after;
    EXPECT_TRUE(waitUntil(
        [&] {
            after = captureWindow(window);
            return after.width == before.width && after.pixels == before.pixels;
        },
        kPatience))
        << differingPixels(before, after) << " pixels differ from before";
}

INSTANTIATE_TEST_SUITE_P(Editor, Disturbed, ::testing::ValuesIn(kDisturbances),
                         [](const ::testing::TestParamInfo<Disturbance>& info) {
                             return std::string(info.param.name);
                         });

TEST_F(EditorRedraw, LeftAloneItStopsDrawingYetShowsAKeyPressAfterSecondsIdle)
{
    writeFile(work.file("level.lvl"), blankLevel());
    start({"level.lvl"});
    waitForFirstFrame();
    DrawingWatch watch = watchDrawing(window);
    ASSERT_NE(watch.damage, 0u) << "the X server has no DAMAGE extension";
    // Drawing an unchanged picture 60 times a second, it would never be quiet.
    EXPECT_TRUE(waitForQuiet(watch, 1.0, kPatience))
        << "the editor keeps drawing an unchanged picture";
    std::this_thread::sleep_for(std::chrono::seconds(4));
    EXPECT_EQ(drawingsSince(watch), 0) << "drawn into while nothing changed";
    tapKey("Right");
    waitForScreen([](const WindowImage& i) { return cursorEdge(i, 1, 2) == kWhite; },
                  "the cursor on the next column");
    stopWatching(watch);
    tapKey("Escape");
    EXPECT_EQ(waitForExit(run, kPatience), 0);
    EXPECT_EQ(readFile(work.file("level.lvl")), blankLevel());
}

// test.sh runs the redraw tests again under a window manager, alone and with
// a compositor, and names what it started in GORVANE_TEST_DESKTOP; a desktop
// that lacks it fails here, instead of the tests passing on a bare server.
TEST(RedrawDesktop, HasWhatTheRunStarted)
{
    const char* desktop = std::getenv("GORVANE_TEST_DESKTOP");
    if (desktop == nullptr) GTEST_SKIP() << "not a run under a window manager";
    ASSERT_NE(testDisplay(), nullptr);
    EXPECT_TRUE(waitUntil(windowManagerRunning, kPatience)) << "no window manager";
    if (std::string(desktop) == "compositor") {
        EXPECT_TRUE(waitUntil(compositorRunning, kPatience)) << "no compositor";
    }
}

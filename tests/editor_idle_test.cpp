// Left alone, the editor's frame timer sleeps. Woken by an event, it must
// act exactly as one that never slept: every key, a quick tap of Enter, an
// expose, a quit from outside. Each case first waits until the editor is
// seen asleep from outside: its threads all but still.
#include <signal.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "editor_session.h"
#include "own_x_server.h"

namespace {

// Asleep for a second: its threads woke fewer times than a running 60 Hz
// timer alone makes them (its thread and the loop, at every tick, well over
// 100); asleep only the library's X event thread wakes, about ten times.
bool sleptForASecond(pid_t pid)
{
    const long before = contextSwitches(pid);
    std::this_thread::sleep_for(std::chrono::seconds(1));
    return contextSwitches(pid) - before < 40;
}

const Rgb kCoverColour{20, 180, 90};

// One step of the key table: what is done, then what the window shows once
// it has been done.
struct KeyStep {
    const char* what;
    std::function<void()> act;
    std::function<bool(const WindowImage&)> shows;
};

}  // namespace

class IdleEditor : public Editor {
protected:
    // A key a failed case left held would spoil the next.
    void TearDown() override
    {
        releaseKey("Return");
        releaseKey("Escape");
        Editor::TearDown();
    }

    void waitUntilAsleep()
    {
        ASSERT_TRUE(waitUntil([&] { return sleptForASecond(run.pid); }, kPatience))
            << "the editor never slept";
    }

    // Enter pressed and released a millisecond apart: between two beats,
    // but for about one time in 17.
    void tapEnterQuickly() { runCommand("xdotool key --delay 2 Return"); }

    static void runCommand(const std::string& command)
    {
        ASSERT_EQ(std::system(command.c_str()), 0) << command;
    }
};

// Every row of the key table, each after the editor has slept.
TEST_F(IdleEditor, AfterASleepEveryKeyActsAsBefore)
{
    // A brick wall (type 1) on (5, 5) shows what a raised floor looks like.
    writeFile(work.file("level.lvl"), levelWith(5, 5, '1'));
    start({"level.lvl"});
    waitForFirstFrame();
    const auto cursorAt = [](int column, int row, Rgb colour) {
        return [=](const WindowImage& i) { return cursorEdge(i, column, row) == colour; };
    };
    const Rgb floor = cellCentre(captureWindow(window), 4, 4);
    const Rgb brick = cellCentre(captureWindow(window), 5, 5);
    ASSERT_NE(floor, brick);
    const std::vector<KeyStep> steps = {
        {"Right in move mode", [] { tapKey("Right"); }, cursorAt(1, 2, kWhite)},
        {"Left in move mode", [] { tapKey("Left"); }, cursorAt(0, 2, kWhite)},
        {"Left in move mode wraps", [] { tapKey("Left"); }, cursorAt(15, 2, kWhite)},
        {"Right in move mode wraps", [] { tapKey("Right"); }, cursorAt(0, 2, kWhite)},
        {"Down in move mode", [] { tapKey("Down"); }, cursorAt(0, 3, kWhite)},
        {"Up in move mode", [] { tapKey("Up"); }, cursorAt(0, 2, kWhite)},
        {"Up in move mode wraps", [] { tapKey("Up"); }, cursorAt(0, 13, kWhite)},
        {"Down in move mode wraps", [] { tapKey("Down"); }, cursorAt(0, 2, kWhite)},
        {"the keypad's Enter does nothing, then Right",
         [] {
             tapKey("KP_Enter");
             tapKey("Right");
         },
         cursorAt(1, 2, kWhite)},
        {"Left back", [] { tapKey("Left"); }, cursorAt(0, 2, kWhite)},
        // Held, a key repeats and wakes the editor at every repeat: Enter is
        // released as soon as its frame shows.
        {"Enter held switches to edit mode",
         [&] {
             pressKey("Return");
             waitForScreen(cursorAt(0, 2, kRed), "edit mode");
             releaseKey("Return");
         },
         cursorAt(0, 2, kRed)},
        {"Right in edit mode raises the cell", [] { tapKey("Right"); },
         [=](const WindowImage& i) { return cellCentre(i, 0, 2) == brick; }},
        {"Left in edit mode lowers it", [] { tapKey("Left"); },
         [=](const WindowImage& i) { return cellCentre(i, 0, 2) == floor; }},
        {"Up and Down in edit mode do nothing, then Right raises the same cell",
         [] {
             tapKey("Up");
             tapKey("Down");
             tapKey("Down");
             tapKey("Right");
         },
         [=](const WindowImage& i) {
             return cellCentre(i, 0, 2) == brick && cursorEdge(i, 0, 2) == kRed;
         }},
        {"Enter held switches back to move mode",
         [&] {
             pressKey("Return");
             waitForScreen(cursorAt(0, 2, kWhite), "move mode");
             releaseKey("Return");
         },
         cursorAt(0, 2, kWhite)},
        {"Escape held does nothing, then Down moves the cursor",
         [] {
             pressKey("Escape");
             tapKey("Down");
         },
         cursorAt(0, 3, kWhite)},
    };
    for (const KeyStep& step : steps) {
        SCOPED_TRACE(step.what);
        waitUntilAsleep();
        if (HasFatalFailure()) return;
        step.act();
        waitForScreen(step.shows, step.what);
        if (HasFatalFailure()) return;
    }
    EXPECT_TRUE(isRunning(run)) << "Escape held quit";
    releaseKey("Escape");
    EXPECT_EQ(waitForExit(run, kPatience), 0);
    EXPECT_EQ(readFile(work.file("level.lvl")), withFirstCellRaised(levelWith(5, 5, '1')));
}

// Pressed and released before the next beat, Enter switches nothing, asleep
// as awake. A beat now and then falls between the two events; one of eight
// tries must not switch. An editor that ran a frame as soon as an event woke
// it would switch every time.
TEST_F(IdleEditor, AfterASleepAQuickTapOfEnterDoesNotSwitch)
{
    bool switchedEveryTime = true;
    for (int attempt = 0; attempt < 8 && switchedEveryTime; ++attempt) {
        writeFile(work.file("level.lvl"), blankLevel());
        start({"level.lvl"});
        waitForFirstFrame();
        waitUntilAsleep();
        if (HasFatalFailure()) return;
        tapEnterQuickly();
        // In move mode Right moves the cursor; had Enter switched, it would
        // raise the cell instead, under a red cursor.
        tapKey("Right");
        waitForScreen(
            [](const WindowImage& i) {
                return cursorEdge(i, 1, 2) == kWhite || cursorEdge(i, 0, 2) == kRed;
            },
            "the Right press");
        if (HasFatalFailure()) return;
        switchedEveryTime = cursorEdge(captureWindow(window), 0, 2) == kRed;
        tapKey("Escape");
        EXPECT_EQ(waitForExit(run, kPatience), 0);
    }
    EXPECT_FALSE(switchedEveryTime) << "a quick tap of Enter switched the mode";
}

// Asleep, it draws nothing; covered and uncovered, it draws its picture
// again.
TEST_F(IdleEditor, AfterASleepAnExposeRepaints)
{
    writeFile(work.file("level.lvl"), levelWith(9, 11, '5'));
    start({"level.lvl"});
    waitForFirstFrame();
    editFirstCell();
    const WindowImage before = captureWindow(window);
    DrawingWatch watch = watchDrawing(window);
    ASSERT_NE(watch.damage, 0u) << "the X server has no DAMAGE extension";
    waitUntilAsleep();
    drawingsSince(watch);
    waitUntilAsleep();
    EXPECT_EQ(drawingsSince(watch), 0) << "drawn into while asleep";
    stopWatching(watch);

    int x = 0, y = 0;
    ASSERT_TRUE(windowOrigin(window, x, y));
    const XWindow cover = mapCover(x, y, 768, 672, kCoverColour);
    const bool covered = waitUntil(
        [&] { return captureScreen(x + 100, y + 100, 1, 1).at(0, 0) == kCoverColour; }, kPatience);
    destroyWindow(cover);
    ASSERT_TRUE(covered) << "the other window never showed";
    EXPECT_TRUE(waitUntil(
        [&] {
            const WindowImage after = captureWindow(window);
            return after.width == before.width && after.pixels == before.pixels;
        },
        kPatience))
        << "the picture never came back";
    tapKey("Escape");
    EXPECT_EQ(waitForExit(run, kPatience), 0);
}

// A quit from outside ends a sleeping editor at once, and saves: nothing
// else would wake it.
TEST_F(IdleEditor, AfterASleepAQuitSignalSaves)
{
    for (const int signalNumber : {SIGTERM, SIGINT}) {
        writeFile(work.file("level.lvl"), levelWith(7, 7, '3'));
        start({"level.lvl"});
        waitForFirstFrame();
        editFirstCell();
        waitUntilAsleep();
        if (HasFatalFailure()) return;
        kill(run.pid, signalNumber);
        EXPECT_EQ(waitForExit(run, kPatience), 0) << signalNumber;
        EXPECT_EQ(readFile(work.file("level.lvl")), withFirstCellRaised(levelWith(7, 7, '3')))
            << signalNumber;
    }
}

// The display lost while the editor sleeps: the level is saved and the
// editor ends, as when it was awake.
TEST_F(IdleEditor, AfterASleepALostDisplaySavesAndEnds)
{
    writeFile(work.file("level.lvl"), levelWith(5, 9, '6'));
    OwnXServer server;
    ASSERT_GT(server.pid, 0) << "no X server of the test's own";
    start({"level.lvl"});
    waitForFirstFrame();
    editFirstCell();
    waitUntilAsleep();
    if (HasFatalFailure()) return;
    server.stop();
    EXPECT_EQ(waitForExit(run, kPatience), 0);
    EXPECT_EQ(readFile(work.file("level.lvl")), withFirstCellRaised(levelWith(5, 9, '6')));
}

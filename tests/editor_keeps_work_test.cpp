// No edit and no file is lost, end to end: a quit from outside saves, a lost
// display saves and ends, a failed save leaves a recovery copy, and files the
// editor didn't write are kept as NAME~ before they are replaced.
#include <signal.h>

#include <chrono>
#include <cstdio>
#include <fstream>
#include <memory>
#include <sstream>
#include <thread>

#include "editor_session.h"
#include "own_x_server.h"

namespace {

// True once the process has a handler for the signal (its SigCgt mask).
bool catchesSignal(pid_t pid, int signalNumber)
{
    std::ifstream status("/proc/" + std::to_string(pid) + "/status");
    std::string line;
    while (std::getline(status, line)) {
        if (line.rfind("SigCgt:", 0) != 0) continue;
        const unsigned long long mask = std::stoull(line.substr(7), nullptr, 16);
        return (mask >> (signalNumber - 1)) & 1;
    }
    return false;
}

}  // namespace

// Each request from outside is a quit: the level is saved with the edit and
// the status says so. Signals that keep coming until the editor has ended,
// through its save, change nothing.
TEST_F(Editor, QuitRequestsFromOutsideSaveTheLevel)
{
    const struct {
        const char* what;
        int signalNumber;
        bool keepSending;
    } cases[] = {
        {"SIGTERM", SIGTERM, false},
        {"SIGHUP", SIGHUP, false},
        {"SIGINT", SIGINT, false},
        {"SIGQUIT", SIGQUIT, false},
        {"SIGTERM until it has ended", SIGTERM, true},
    };
    for (const auto& c : cases) {
        const std::string level = std::string("levels/") + c.what + ".lvl";
        writeFile(work.file(level), levelWith(7, 7, '3'));
        start({level});
        waitForFirstFrame();
        editFirstCell();
        kill(run.pid, c.signalNumber);
        while (c.keepSending && isRunning(run)) {
            kill(run.pid, c.signalNumber);
            std::this_thread::sleep_for(std::chrono::microseconds(200));
        }
        EXPECT_EQ(waitForExit(run, kPatience), 0) << c.what;
        EXPECT_EQ(readFile(work.file(level)), withFirstCellRaised(levelWith(7, 7, '3'))) << c.what;
    }
    for (const std::string& name : folderEntries(work.file("levels"))) {
        EXPECT_EQ(name.find(".save-"), std::string::npos) << "a save left " << name;
    }
}

TEST_F(Editor, AQuitRequestDuringStartUpIsHonouredOnceTheLoopRuns)
{
    writeFile(work.file("levels/early.lvl"), "4,4,4\n");
    start({"levels/early.lvl"});
    ASSERT_TRUE(waitUntil([&] { return catchesSignal(run.pid, SIGTERM); }, kPatience));
    kill(run.pid, SIGTERM);
    EXPECT_TRUE(windowsOfProcess(run.pid).empty()) << "the signal came after the start";
    EXPECT_EQ(waitForExit(run, kPatience), 0);
    EXPECT_EQ(readFile(work.file("levels/early.lvl~")), "4,4,4\n");
    EXPECT_EQ(readFile(work.file("levels/early.lvl")).substr(0, 8), "4,4,4,0,") << "saved";
}

// The X server ended, or the editor's client killed as xkill does: the level
// is saved with the edit and the editor ends instead of hanging.
TEST_F(Editor, ALostDisplaySavesTheLevelAndEnds)
{
    for (const bool serverEnds : {true, false}) {
        const char* what = serverEnds ? "the server ended" : "the client killed";
        const std::string level = serverEnds ? "levels/server.lvl" : "levels/client.lvl";
        writeFile(work.file(level), levelWith(5, 9, '6'));
        // The server that ends is the test's own; the client is killed on
        // the shared one.
        std::unique_ptr<OwnXServer> server;
        if (serverEnds) {
            server = std::make_unique<OwnXServer>();
            ASSERT_GT(server->pid, 0) << "no X server of the test's own";
        }
        start({level});
        waitForFirstFrame();
        editFirstCell();
        const auto lost = std::chrono::steady_clock::now();
        if (serverEnds) {
            server->stop();
        } else {
            killClientOf(window);
        }
        EXPECT_EQ(waitForExit(run, kPatience), 0) << what;
        const std::chrono::duration<double> ending = std::chrono::steady_clock::now() - lost;
        std::printf("%s: the editor ended %.3f s later\n", what, ending.count());
        EXPECT_EQ(readFile(work.file(level)), withFirstCellRaised(levelWith(5, 9, '6'))) << what;
    }
}

// Opened and quit at once, a file the editor didn't write is kept as it was.
TEST_F(Editor, AFileInAnotherFormIsKeptAsNameTilde)
{
    const std::string notes = "# My notes\r\nNot a level at all.\r\n";
    writeFile(work.file("levels/notes.txt"), notes);
    start({"levels/notes.txt"}, false, work.file("errors.log"));
    waitForFirstFrame();
    tapKey("Escape");
    EXPECT_EQ(waitForExit(run, kPatience), 0);
    EXPECT_EQ(readFile(work.file("levels/notes.txt~")), notes);
    EXPECT_NE(readFile(work.file("errors.log"))
                  .find("The earlier contents of \"levels/notes.txt\" were kept in"),
              std::string::npos);
}

TEST_F(Editor, AChangeMadeOnDiskDuringTheRunIsKept)
{
    writeFile(work.file("levels/shared.lvl"), levelWith(3, 3, '3'));
    start({"levels/shared.lvl"});
    waitForFirstFrame();
    editFirstCell();
    writeFile(work.file("levels/shared.lvl"), levelWith(12, 12, '5'));  // another program's save
    tapKey("Escape");
    EXPECT_EQ(waitForExit(run, kPatience), 0);
    EXPECT_EQ(readFile(work.file("levels/shared.lvl~")), levelWith(12, 12, '5'));
    EXPECT_EQ(readFile(work.file("levels/shared.lvl")), withFirstCellRaised(levelWith(3, 3, '3')));
}

TEST_F(Editor, AStartWithoutAPathKeepsTheLevelItBlanks)
{
    writeFile(work.file("levels/newLevel.lvl"), levelWith(2, 5, '4'));
    start({});
    waitForFirstFrame();
    EXPECT_EQ(readFile(work.file("levels/newLevel.lvl~")), levelWith(2, 5, '4'));
    EXPECT_EQ(readFile(work.file("levels/newLevel.lvl")), blankLevel());
    editFirstCell();
    tapKey("Escape");
    EXPECT_EQ(waitForExit(run, kPatience), 0);
    EXPECT_EQ(readFile(work.file("levels/newLevel.lvl")), withFirstCellRaised(blankLevel()));
    EXPECT_EQ(readFile(work.file("levels/newLevel.lvl~")), levelWith(2, 5, '4'));
}

// The longest file name, and a path of 4,095 bytes, save like any other.
TEST_F(Editor, TheLongestNamesSave)
{
    const std::string longPath = makeDeepPath(work.file("levels"), 4095);
    const std::string longName = work.file("levels/" + std::string(255, 'n'));
    for (const std::string& level : {longName, longPath}) {
        writeFile(level, levelWith(1, 12, '2'));
        start({level});
        waitForFirstFrame();
        editFirstCell();
        tapKey("Escape");
        EXPECT_EQ(waitForExit(run, kPatience), 0) << level.size() << " bytes";
        EXPECT_EQ(readFile(level), withFirstCellRaised(levelWith(1, 12, '2')));
    }
}

// A level that is there but can't be reached is not a new level: it stops
// the editor with a message, and nothing is written.
TEST_F(Editor, ALevelThatCannotBeReachedStopsTheEditor)
{
    mkdir(work.file("levels/closed").c_str(), 0700);  // the user nobody can't enter it
    writeFile(work.file("levels/closed/level.lvl"), levelWith(0, 0, '1'));
    writeFile(work.file("levels/plain"), "a file where a folder should be");
    for (const char* level : {"levels/closed/level.lvl", "levels/plain/level.lvl"}) {
        start({level}, true);
        EXPECT_TRUE(answerMessageBox(run, kPatience)) << level << ": no message box";
        EXPECT_EQ(waitForExit(run, kPatience), 255) << level;
    }
    EXPECT_EQ(readFile(work.file("levels/closed/level.lvl")), levelWith(0, 0, '1'));
    EXPECT_EQ(readFile(work.file("levels/plain")), "a file where a folder should be");
    EXPECT_TRUE(recoveryCopies().empty());
}

// While a message box waits for an answer there is nothing left to save: a
// quit request ends the editor at once, with the status it was ending with.
TEST_F(Editor, AMessageBoxDoesNotHoldUpAQuitRequest)
{
    mkdir(work.file("levels/folder.lvl").c_str(), 0755);  // a level that can't be read
    start({"levels/folder.lvl"});
    ASSERT_NE(waitForMessageBox(run, kPatience), 0u) << "no message box";
    kill(run.pid, SIGTERM);
    EXPECT_EQ(waitForExit(run, kPatience), 255);

    chmod(work.file("levels").c_str(), 0777);
    writeFile(work.file("levels/locked.lvl"), levelWith(9, 9, '2'));
    chmod(work.file("levels/locked.lvl").c_str(), 0444);
    start({"levels/locked.lvl"}, true);
    waitForFirstFrame();
    editFirstCell();
    tapKey("Escape");
    ASSERT_NE(waitForMessageBox(run, kPatience), 0u) << "no message box";
    kill(run.pid, SIGHUP);
    EXPECT_EQ(waitForExit(run, kPatience), 1) << "the save had failed";
    EXPECT_EQ(recoveryCopies().size(), 1u);
}

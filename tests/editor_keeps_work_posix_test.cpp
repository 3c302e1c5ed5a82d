// No edit is lost, end to end, in what only a POSIX system with X has: quit
// signals save, a lost display saves and ends, the longest names the system
// allows save, and levels that can't be reached stop the editor.
#include <signal.h>
#include <sys/stat.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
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

// True once the process holds a socket open: its connection to the X
// server, made once the level has been read.
bool holdsASocket(pid_t pid)
{
    std::error_code ignored;
    const std::string folder = "/proc/" + std::to_string(pid) + "/fd";
    for (const auto& entry : std::filesystem::directory_iterator(folder, ignored)) {
        if (std::filesystem::read_symlink(entry.path(), ignored).string().rfind("socket:", 0) ==
            0) {
            return true;
        }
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
    // A request while the level is read ends the editor at once instead.
    ASSERT_TRUE(waitUntil([&] { return catchesSignal(run.pid, SIGTERM) && holdsASocket(run.pid); },
                          kPatience));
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
    editALockedLevelAndQuit(true);
    ASSERT_NE(waitForMessageBox(run, kPatience), 0u) << "no message box";
    kill(run.pid, SIGHUP);
    EXPECT_EQ(waitForExit(run, kPatience), 1) << "the save had failed";
    EXPECT_EQ(recoveryCopies().size(), 1u);
}

// A level behind a folder that may not be entered is there but can't be
// reached: not a new level. It stops the editor with a message, and nothing
// is written.
TEST_F(Editor, ALevelBehindAClosedFolderStopsTheEditor)
{
    mkdir(work.file("levels/closed").c_str(), 0700);  // the user nobody can't enter it
    writeFile(work.file("levels/closed/level.lvl"), levelWith(0, 0, '1'));
    start({"levels/closed/level.lvl"}, true);
    EXPECT_TRUE(answerMessageBox(run, kPatience)) << "no message box";
    EXPECT_EQ(waitForExit(run, kPatience), 255);
    EXPECT_EQ(readFile(work.file("levels/closed/level.lvl")), levelWith(0, 0, '1'));
    EXPECT_TRUE(recoveryCopies().empty());
}

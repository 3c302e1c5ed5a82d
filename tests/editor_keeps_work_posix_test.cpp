// No edit is lost, end to end, in what only a POSIX system with X has: quit
// signals save, a lost display saves and ends, the longest names the system
// allows save, and levels that can't be reached stop the editor.
#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <memory>
#include <set>
#include <sstream>
#include <thread>

#include "editor_session.h"
#include "own_x_server.h"
#include "started_process.h"
#include "traced_calls.h"

// The editor run as a user runs it (editor_session.h), for this file's tests.
using EditorKeepsWorkPosix = Editor;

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

// True while the process ignores the signal (its SigIgn mask).
bool ignoresSignal(pid_t pid, int signalNumber)
{
    std::ifstream status("/proc/" + std::to_string(pid) + "/status");
    std::string line;
    while (std::getline(status, line)) {
        if (line.rfind("SigIgn:", 0) != 0) continue;
        const unsigned long long mask = std::stoull(line.substr(7), nullptr, 16);
        return (mask >> (signalNumber - 1)) & 1;
    }
    return false;
}

// A sprite the editor loads once its window is open, replaced by a pipe:
// the start-up waits there, window open and loop not yet running, until the
// test hands the picture over. So a test knows the editor is in the middle
// of its start, however slow the machine.
struct HeldStartUp {
    std::string sprite;
    std::string picture;
    int pipeEnd = -1;

    explicit HeldStartUp(const std::string& spritePath)
        : sprite(spritePath), picture(readFile(spritePath))
    {
        unlink(sprite.c_str());
        mkfifo(sprite.c_str(), 0644);
    }
    ~HeldStartUp()
    {
        if (pipeEnd >= 0) close(pipeEnd);
        unlink(sprite.c_str());
        writeFile(sprite, picture);
    }

    // True once the editor has opened the pipe to read the sprite.
    bool editorWaits()
    {
        return waitUntil(
            [&] {
                pipeEnd = open(sprite.c_str(), O_WRONLY | O_NONBLOCK | O_CLOEXEC);
                return pipeEnd >= 0;
            },
            kPatience);
    }

    // The picture goes through, and the start-up goes on. The real file
    // takes the pipe's place first, so that the one reader the pipe has
    // gets the one picture written into it, and any later opening (the
    // library looks at a file's first bytes before it loads it) the file.
    void release()
    {
        const std::string real = sprite + ".real";
        writeFile(real, picture);
        EXPECT_EQ(rename(real.c_str(), sprite.c_str()), 0);
        struct sigaction ignore = {}, previous = {};
        ignore.sa_handler = SIG_IGN;  // a reader that only looked may close early
        sigaction(SIGPIPE, &ignore, &previous);
        fcntl(pipeEnd, F_SETFL, 0);
        [[maybe_unused]] const ssize_t written = write(pipeEnd, picture.data(), picture.size());
        sigaction(SIGPIPE, &previous, nullptr);
        close(pipeEnd);
        pipeEnd = -1;
    }
};

}  // namespace

// Each request from outside is a quit: the level is saved with the edit and
// the status says so. Signals that keep coming until the editor has ended,
// through its save, change nothing.
TEST_F(EditorKeepsWorkPosix, QuitRequestsFromOutsideSaveTheLevel)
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

TEST_F(EditorKeepsWorkPosix, AQuitRequestDuringStartUpIsHonouredOnceTheLoopRuns)
{
    writeFile(work.file("levels/early.lvl"), "4,4,4\n");
    HeldStartUp held(work.file("sprites/characters/dragon.png"));
    start({"levels/early.lvl"});
    ASSERT_TRUE(held.editorWaits()) << "the editor never loaded its sprites";
    kill(run.pid, SIGTERM);
    held.release();
    EXPECT_EQ(waitForExit(run, kPatience), 0);
    EXPECT_EQ(readFile(work.file("levels/early.lvl~")), "4,4,4\n");
    EXPECT_EQ(readFile(work.file("levels/early.lvl")).substr(0, 8), "4,4,4,0,") << "saved";
}

// A signal the editor was started to ignore, as nohup starts a program with
// SIGHUP ignored, stays ignored: the editor goes on and saves on Escape.
TEST_F(EditorKeepsWorkPosix, ASignalIgnoredAtTheStartStaysIgnored)
{
    writeFile(work.file("levels/nohup.lvl"), levelWith(6, 6, '2'));
    run = startEditorProcess("/usr/bin/nohup", work.path, {EDITOR_PATH, "levels/nohup.lvl"});
    waitForFirstFrame();
    EXPECT_TRUE(ignoresSignal(run.pid, SIGHUP));
    EXPECT_FALSE(catchesSignal(run.pid, SIGHUP));
    EXPECT_TRUE(catchesSignal(run.pid, SIGTERM)) << "the others are still quit requests";
    kill(run.pid, SIGHUP);
    editFirstCell();  // a frame after the signal: had it been a quit, the loop would have ended
    EXPECT_TRUE(isRunning(run));
    tapKey("Escape");
    EXPECT_EQ(waitForExit(run, kPatience), 0);
    EXPECT_EQ(readFile(work.file("levels/nohup.lvl")), withFirstCellRaised(levelWith(6, 6, '2')));
}

// The display lost while the editor is still starting (its window open, the
// loop not yet running): nothing has been edited, so nothing is saved, and
// the editor ends as a failed start does.
TEST_F(EditorKeepsWorkPosix, ADisplayLostDuringStartUpSavesNothing)
{
    const std::string notes = "notes, not yet a level\n";
    writeFile(work.file("levels/starting.lvl"), notes);
    OwnXServer server;
    ASSERT_GT(server.pid, 0) << "no X server of the test's own";
    HeldStartUp held(work.file("sprites/characters/dragon.png"));
    start({"levels/starting.lvl"});
    ASSERT_TRUE(held.editorWaits()) << "the editor never loaded its sprites";
    server.stop();
    EXPECT_EQ(waitForExit(run, kPatience), 255);
    EXPECT_EQ(readFile(work.file("levels/starting.lvl")), notes);
    EXPECT_EQ(folderEntries(work.file("levels")), std::set<std::string>{"starting.lvl"});
    EXPECT_TRUE(recoveryCopies().empty());
}

// The display lost while the save at quit is still copying a large file
// the editor didn't write to NAME~: the save is made once, so NAME~ holds
// the file as it was, not the level the save put in its place. The copy is
// slowed (strace makes each of the editor's writes a fifth of a second
// longer), so that it is still going when the display goes, however loaded
// the machine.
TEST_F(EditorKeepsWorkPosix, ADisplayLostDuringTheSaveAtQuitSavesOnce)
{
    if (!straceInstalled())
        GTEST_SKIP() << "SKIPPED: strace is not installed (./test.sh installs it)";
    const std::string big = work.file("levels/big.txt");
    {
        std::ofstream out(big, std::ios::binary);
        const std::string block(1 << 20, 'x');
        for (int megabyte = 0; megabyte < 64; ++megabyte) out << block;
    }
    const std::uint64_t bigSize = std::filesystem::file_size(big);
    OwnXServer server;
    ASSERT_GT(server.pid, 0) << "no X server of the test's own";
    start({"levels/big.txt"});
    waitForFirstFrame();
    editFirstCell();
    pid_t tracer = attachStrace(
        run.pid, {"-e", "trace=write,writev", "-e", "inject=write,writev:delay_exit=200000"});
    ASSERT_TRUE(waitUntil([&] { return everyThreadTraced(run.pid); }, kPatience));
    tapKey("Escape");
    // The copy has begun once a file of the editor's own appears beside it.
    ASSERT_TRUE(
        waitUntil([&] { return folderEntries(work.file("levels")).size() > 1; }, kPatience));
    EXPECT_FALSE(fileExists(big + "~")) << "the copy was done before the display went";
    server.stop();
    killProcess(tracer);  // the rest of the save at its own speed
    EXPECT_EQ(waitForExit(run, kPatience), 0);
    EXPECT_EQ(std::filesystem::file_size(big + "~"), bigSize) << "NAME~ holds the file as it was";
    std::string level;
    for (int row = 0; row < 14; ++row) {
        for (int column = 0; column < 16; ++column) {
            level += row == 2 && column == 0 ? '0' : 'x';  // type 72, which Right wraps to 0
            level += column < 15 ? "," : kLineEnd;
        }
    }
    EXPECT_EQ(readFile(big), level);
}

// The X server ended, or the editor's client killed as xkill does: the level
// is saved with the edit and the editor ends instead of hanging.
TEST_F(EditorKeepsWorkPosix, ALostDisplaySavesTheLevelAndEnds)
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
TEST_F(EditorKeepsWorkPosix, TheLongestNamesSave)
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

// A level behind a folder that may not be entered is there but can't be
// reached: not a new level. It stops the editor with a message, and nothing
// is written.
TEST_F(EditorKeepsWorkPosix, ALevelBehindAClosedFolderStopsTheEditor)
{
    mkdir(work.file("levels/closed").c_str(), 0700);  // the user nobody can't enter it
    writeFile(work.file("levels/closed/level.lvl"), levelWith(0, 0, '1'));
    start({"levels/closed/level.lvl"}, true);
    EXPECT_TRUE(answerMessageBox(run, kPatience)) << "no message box";
    EXPECT_EQ(waitForExit(run, kPatience), 255);
    EXPECT_EQ(readFile(work.file("levels/closed/level.lvl")), levelWith(0, 0, '1'));
    EXPECT_TRUE(recoveryCopies().empty());
}

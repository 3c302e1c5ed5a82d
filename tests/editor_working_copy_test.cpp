// The working copy, end to end: from the first change on, the level as
// edited is on disk in the recovery folder, so an editor killed outright
// loses nothing; the next start of the same level says where that work is
// and offers it (editor_earlier_work_test.cpp); a clean quit, or a run
// without a change, leaves nothing behind. (A reader's lock and running out at the quit are POSIX
// cases: editor_working_copy_posix_test.cpp.)
#include <signal.h>
#include <sys/stat.h>

#include <chrono>
#include <ctime>
#include <set>
#include <thread>

#include "editor_session.h"

namespace {

bool isWorkingCopyOf(const std::string& path, const std::string& levelStem)
{
    const std::string name = path.substr(path.rfind('/') + 1);
    return name.rfind(levelStem + ".unsaved-", 0) == 0 && name.size() > 4 &&
           name.compare(name.size() - 4, 4, ".lvl") == 0;
}

}  // namespace

using EditorWorkingCopy = Editor;

// Killed outright, the editor leaves its work in one working copy, for the
// user alone, named after the level. Where the next start of that level
// can show no box to offer it in (no display), standard error says where
// the work is and the copy stays as it is.
TEST_F(EditorWorkingCopy, AKilledEditorsWorkIsInItsWorkingCopy)
{
    const std::string original = levelWith(7, 7, '3');
    writeFile(work.file("levels/castle.lvl"), original);
    start({"levels/castle.lvl"});
    waitForFirstFrame();
    switchMode(kRed);
    raiseFirstCell();
    raiseFirstCell();
    const std::string edited = withFirstCell(original, '2');
    ASSERT_TRUE(waitForCopies({edited})) << "no working copy with the last change";
    kill(run.pid, SIGKILL);
    waitForExit(run, kPatience);

    EXPECT_EQ(readFile(work.file("levels/castle.lvl")), original);
    const std::vector<std::string> copies = recoveryCopies();
    ASSERT_EQ(copies.size(), 1u);
    const std::string copy = copies[0];
    EXPECT_TRUE(isWorkingCopyOf(copy, "castle")) << copy;
    if (!kUnderWine) {
        EXPECT_EQ(modeOf(copy), 0600u);
        run = startEditorProcess(EDITOR_PATH, work.path, {"levels/castle.lvl"}, DisplayUse::none,
                                 false, work.file("next.log"));
        EXPECT_NE(waitForExit(run, kPatience), 0) << "no display, no editor";
        const std::string log = readFile(work.file("next.log"));
        EXPECT_EQ(log.rfind("Unsaved work on \"levels/castle.lvl\" from an earlier run is in \"" +
                                copy + "\"." + kLineEnd,
                            0),
                  0u)
            << log;
        EXPECT_EQ(recoveryCopies(), copies);
        EXPECT_EQ(readFile(copy), edited);
    }
}

// A run that changes nothing writes nothing to the recovery folder, at no
// moment; one that changes the level and quits cleanly leaves it as it was.
// A start without a path gets a working copy like any level.
TEST_F(EditorWorkingCopy, ACleanQuitLeavesTheRecoveryFolderAsItWas)
{
    makeFolder(recoveryFolder());
    writeFile(recoveryFolder() + "/someone else's.lvl", levelWith(1, 1, '1'));
    const std::set<std::string> before = folderEntries(recoveryFolder());
    writeFile(work.file("levels/castle.lvl"), levelWith(7, 7, '3'));

    start({"levels/castle.lvl"});
    waitForFirstFrame();
    tapKey("Right");  // the cursor moves; the level stays as it is
    waitForScreen([](const WindowImage& i) { return cursorEdge(i, 1, 2) == kWhite; },
                  "the cursor on its next cell");
    EXPECT_EQ(folderEntries(recoveryFolder()), before);
    tapKey("Escape");
    EXPECT_EQ(waitForExit(run, kPatience), 0);
    EXPECT_EQ(folderEntries(recoveryFolder()), before);

    for (const std::vector<std::string>& arguments :
         {std::vector<std::string>{"levels/castle.lvl"}, std::vector<std::string>{}}) {
        const bool withoutPath = arguments.empty();
        const std::string level =
            work.file(withoutPath ? "levels/newLevel.lvl" : "levels/castle.lvl");
        const std::string edited =
            withFirstCellRaised(withoutPath ? blankLevel() : readFile(level));
        start(arguments);
        waitForFirstFrame();
        editFirstCell();
        ASSERT_TRUE(
            waitUntil([&] { return folderEntries(recoveryFolder()).size() == 2; }, kPatience))
            << "no working copy";
        tapKey("Escape");
        EXPECT_EQ(waitForExit(run, kPatience), 0);
        EXPECT_EQ(folderEntries(recoveryFolder()), before);
        EXPECT_EQ(readFile(level), edited);
    }
}

// A fast burst of changes: the working copy soon holds the last one (the
// editor writes the newest grid a second apart while changes keep coming,
// and the last within about a second), and once it does, the idle editor
// writes nothing more: the copy stays the very same file, unchanged, and
// no temporary file comes and goes beside it.
TEST_F(EditorWorkingCopy, AfterAFastBurstTheCopyHoldsTheLastChangeAndThenNothingIsWritten)
{
    const std::string original = levelWith(7, 7, '3');
    writeFile(work.file("levels/castle.lvl"), original);
    start({"levels/castle.lvl"});
    waitForFirstFrame();
    switchMode(kRed);
    for (int press = 0; press < 10; ++press) raiseFirstCell();
    ASSERT_TRUE(waitForCopies({withFirstCell(original, '3')}))
        << "the working copy never took the burst's last change";

    const std::vector<std::string> copies = recoveryCopies();
    ASSERT_EQ(copies.size(), 1u);
    struct stat settled;
    ASSERT_EQ(stat(copies[0].c_str(), &settled), 0);
    for (int check = 0; check < 30; ++check) {
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
        struct stat now;
        ASSERT_EQ(stat(copies[0].c_str(), &now), 0);
        EXPECT_EQ(now.st_ino, settled.st_ino) << "a version was written while idle";
        EXPECT_EQ(now.st_mtim.tv_sec, settled.st_mtim.tv_sec);
        EXPECT_EQ(now.st_mtim.tv_nsec, settled.st_mtim.tv_nsec);
        EXPECT_EQ(recoveryCopies(), copies) << "a file was written beside the copy while idle";
        if (HasFailure()) break;
    }
    tapKey("Escape");
    EXPECT_EQ(waitForExit(run, kPatience), 0);
    EXPECT_EQ(readFile(work.file("levels/castle.lvl")), withFirstCell(original, '3'));
}

// Killed right at the end of a burst of changes that went on for seconds,
// the editor loses only its last moment's work: its working copy holds one
// of the burst's grids, written within about a second of the kill (two
// seconds allowed), not the burst's first version.
TEST_F(EditorWorkingCopy, AKillRightAfterABurstLosesOnlyTheLastMoment)
{
    const std::string original = levelWith(7, 7, '3');
    writeFile(work.file("levels/castle.lvl"), original);
    start({"levels/castle.lvl"});
    waitForFirstFrame();
    switchMode(kRed);
    std::set<std::string> shown;
    const auto burstStart = std::chrono::steady_clock::now();
    for (char value = '1'; std::chrono::steady_clock::now() - burstStart < std::chrono::seconds(6);
         value = value == '6' ? '0' : static_cast<char>(value + 1)) {
        raiseFirstCell();
        if (HasFatalFailure()) return;
        shown.insert(withFirstCell(original, value));
        std::this_thread::sleep_for(std::chrono::milliseconds(30));
    }
    const std::time_t killedAt = std::time(nullptr);
    kill(run.pid, SIGKILL);
    waitForExit(run, kPatience);

    // A version being written when the kill came is left as a temporary
    // file beside the copy.
    std::vector<std::string> copies;
    for (const std::string& file : recoveryCopies()) {
        if (isWorkingCopyOf(file, "castle")) copies.push_back(file);
    }
    ASSERT_EQ(copies.size(), 1u);
    EXPECT_EQ(shown.count(readFile(copies[0])), 1u) << readFile(copies[0]);
    struct stat copy;
    ASSERT_EQ(stat(copies[0].c_str(), &copy), 0);
    // Whole seconds of the clock: 2 s allowed, and the second the kill came in.
    EXPECT_GE(copy.st_mtim.tv_sec, killedAt - 3) << "the copy is older than the burst's end";
    EXPECT_EQ(readFile(work.file("levels/castle.lvl")), original);
}

// Each editor of one level keeps its own working copy: two killed together
// leave two, each with its own editor's grid.
TEST_F(EditorWorkingCopy, TwoEditorsKilledTogetherLeaveACopyEach)
{
    const std::string original = levelWith(7, 7, '3');
    writeFile(work.file("levels/shared.lvl"), original);
    EditorRun editors[2];
    startTwoEditors(editors, "levels/shared.lvl", "levels/shared.lvl");
    const std::multiset<std::string> bothEdits = {withFirstCell(original, '1'),
                                                  withFirstCell(original, '2')};
    EXPECT_TRUE(waitForCopies(bothEdits)) << "not one working copy for each editor";
    kill(editors[0].pid, SIGKILL);
    kill(editors[1].pid, SIGKILL);
    waitForExit(editors[0], kPatience);
    waitForExit(editors[1], kPatience);
    EXPECT_EQ(copiesHeld(), bothEdits);
    for (const std::string& copy : recoveryCopies()) {
        EXPECT_TRUE(isWorkingCopyOf(copy, "shared")) << copy;
    }
    EXPECT_EQ(readFile(work.file("levels/shared.lvl")), original);
}

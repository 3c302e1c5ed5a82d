// Small faults end to end on a POSIX system: names that would act on a
// terminal, recovery folders that aren't the user's own, a level that can't
// be written but already holds the work, a save under a resource limit.
#include <fcntl.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <string>

#include "editor_lines.h"
#include "editor_session.h"
#include "environment_setting.h"
#include "rules/shown_path.h"
#include "unprivileged.h"

using EditorFaultsPosix = Editor;

namespace {

#if defined(__SANITIZE_ADDRESS__)
constexpr bool kSanitized = true;
#else
constexpr bool kSanitized = false;
#endif

// A user of its own for the tests that need one besides the user nobody.
constexpr uid_t kOtherUser = 43210;

// True if no byte of the log would act on a terminal: line ends alone end
// its lines.
bool holdsNoControlByte(const std::string& log)
{
    for (const char c : log) {
        const auto byte = static_cast<unsigned char>(c);
        if ((byte < 0x20 && byte != '\n') || byte == 0x7F) return false;
    }
    return true;
}

std::size_t countOf(const std::string& log, const std::string& words)
{
    std::size_t count = 0;
    for (std::size_t at = log.find(words); at != std::string::npos; at = log.find(words, at + 1))
        ++count;
    return count;
}

// The editor's status after it showed a message box, which is answered, or
// after it showed none: a box where none is wanted keeps the editor from
// ending, and the status is -1.
int statusAfterBox(EditorRun& run, bool boxShown)
{
    if (boxShown) {
        EXPECT_TRUE(answerMessageBox(run, kPatience)) << "no message box";
    }
    return waitForExit(run, kPatience);
}

const char* const kHostileNames[] = {"\x1b]0;X\x07\x1b[2J.lvl",
                                     "a.lvl\"! The level was kept in \"x\".\n\"b'c.lvl"};

}  // namespace

// A level whose name holds a terminal's control sequences or a line break,
// which can't be read (a folder under that name), and one that can't be
// saved (read-only, edited): every message shows the name written out, and
// no control byte reaches standard error.
TEST_F(EditorFaultsPosix, NamesInMessagesActOnNoTerminal)
{
    for (const std::string name : kHostileNames) {
        SCOPED_TRACE(shownPath(name));
        const std::string log = work.file("errors.log");
        mkdir(work.file("levels/" + name).c_str(), 0755);
        start({"levels/" + name}, false, log);
        EXPECT_TRUE(answerMessageBox(run, kPatience)) << "no message box";
        EXPECT_EQ(waitForExit(run, kPatience), 255);
        EXPECT_NE(readFile(log).find("\"levels/" + shownPath(name) + "\""), std::string::npos)
            << readFile(log);
        EXPECT_TRUE(holdsNoControlByte(readFile(log))) << readFile(log);
        EXPECT_EQ(editorLines(readFile(log)).size(), 1u) << readFile(log);
        rmdir(work.file("levels/" + name).c_str());

        const std::string level = work.file("levels/" + name);
        writeFile(level, blankLevel());
        chmod(level.c_str(), 0444);
        start({"levels/" + name}, true, log);
        waitForFirstFrame();
        editFirstCell();
        tapKey("Escape");
        EXPECT_TRUE(answerMessageBox(run, kPatience)) << "no message box";
        EXPECT_EQ(waitForExit(run, kPatience), 1);
        const std::string said = readFile(log);
        EXPECT_NE(said.find("Failed to save level file \"levels/" + shownPath(name) + "\"!"),
                  std::string::npos)
            << said;
        EXPECT_NE(said.find("/" + shownPath(name.substr(0, name.size() - 4)) + ".2"),
                  std::string::npos)
            << "the recovery copy's name: " << said;
        EXPECT_TRUE(holdsNoControlByte(said)) << said;
        EXPECT_EQ(editorLines(said).size(), 1u) << said;
        std::remove(level.c_str());
        for (const std::string& copy : recoveryCopies()) std::remove(copy.c_str());
    }
}

namespace {

struct FolderCase {
    const char* what;
    uid_t owner;
    mode_t mode;
    const char* reason;
};

}  // namespace

// The state folder exists but is not the user's own: it takes neither the
// working copy nor the recovery copy, which go to the next folder
// ($TMPDIR), and standard error says why, once.
TEST_F(EditorFaultsPosix, ARecoveryFolderOthersControlIsNeverUsed)
{
    if (geteuid() != 0) GTEST_SKIP() << "needs root, to hand folders to other users";
    const FolderCase cases[] = {
        {"another user's, that anyone may write", kOtherUser, 0777, "it belongs to another user"},
        {"the user's, that its group may write", kNobody, 0770, "others may write to it"},
        {"the user's, that anyone may write", kNobody, 0703, "others may write to it"},
    };
    // The unprivileged user's copy of the editor is made in the temporary
    // folder at its first start: before $TMPDIR points elsewhere.
    run = startEditorProcess(EDITOR_PATH, work.path, {"levels"}, DisplayUse::none, true);
    waitForExit(run, kPatience);
    for (const FolderCase& folderCase : cases) {
        SCOPED_TRACE(folderCase.what);
        const std::string state = recoveryFolder();
        mkdir(state.c_str(), 0700);
        ASSERT_EQ(chown(state.c_str(), folderCase.owner, 0), 0);
        ASSERT_EQ(chmod(state.c_str(), folderCase.mode), 0);
        const std::string next = work.file("next");
        mkdir(next.c_str(), 0700);
        ASSERT_EQ(chown(next.c_str(), kNobody, kNobody), 0);
        const EnvironmentSetting tmpdir("TMPDIR", next.c_str());
        editALockedLevelAndQuit(true, work.file("errors.log"));
        EXPECT_TRUE(answerMessageBox(run, kPatience)) << "no message box";
        EXPECT_EQ(waitForExit(run, kPatience), 1);
        const std::string log = readFile(work.file("errors.log"));
        EXPECT_TRUE(folderEntries(state).empty()) << "the folder others control took a copy";
        // The recovery copy; beside it, on a machine so loaded that the
        // working copy's writer outlived the save's wait for it, only what
        // that writer wrote.
        std::vector<std::string> copies;
        for (const std::string& name : folderEntries(next)) {
            if (name.rfind("locked.2", 0) == 0) {
                copies.push_back(next + "/" + name);
            } else {
                EXPECT_NE(name.find("locked.unsaved-"), std::string::npos) << name;
            }
        }
        ASSERT_EQ(copies.size(), 1u) << log;
        const std::string copy = copies.front();
        EXPECT_EQ(modeOf(copy), 0600u);
        EXPECT_EQ(readFile(copy), withFirstCellRaised(levelWith(9, 9, '2')));
        EXPECT_NE(log.find("The level was kept in \"" + copy + "\"."), std::string::npos) << log;
        EXPECT_EQ(countOf(log, "The recovery folder \"" + state +
                                   "\" is not used: " + folderCase.reason + "."),
                  1u)
            << log;
        EXPECT_EQ(editorLines(log).size(), 2u) << log;
        std::filesystem::remove_all(state);
        std::filesystem::remove_all(next);
        std::remove(work.file("levels/locked.lvl").c_str());
    }
}

namespace {

struct UnwritableCase {
    const char* what;
    const char* level;
    bool folderReadOnly;
};

}  // namespace

// A level that can't be written at the quit, but whose file already holds
// exactly what the editor shows (nothing changed): no box, no copy, status
// 0, and one line on standard error.
TEST_F(EditorFaultsPosix, AnUnwritableLevelThatHoldsTheWorkLosesNothing)
{
    const UnwritableCase cases[] = {
        {"a read-only level", "levels/kept.lvl", false},
        {"a read-only level in a read-only folder", "levels/closed/kept.lvl", true},
    };
    mkdir(work.file("levels/closed").c_str(), 0755);
    for (const UnwritableCase& unwritable : cases) {
        SCOPED_TRACE(unwritable.what);
        const std::string level = work.file(unwritable.level);
        writeFile(level, levelWith(9, 9, '2'));
        chmod(level.c_str(), 0444);
        if (unwritable.folderReadOnly) chmod(work.file("levels/closed").c_str(), 0555);
        start({unwritable.level}, true, work.file("errors.log"));
        waitForFirstFrame();
        tapKey("Escape");
        EXPECT_EQ(waitForExit(run, kPatience), 0) << readFile(work.file("errors.log"));
        EXPECT_EQ(readFile(level), levelWith(9, 9, '2'));
        EXPECT_TRUE(recoveryCopies().empty());
        EXPECT_EQ(readFile(work.file("errors.log")),
                  std::string("The level file \"") + unwritable.level +
                      "\" could not be written, but it already holds the work.\n");
        chmod(work.file("levels/closed").c_str(), 0755);
    }
}

// A level with no file at all, in a folder that is missing, holds nothing
// of the work: its save fails into a recovery copy, with a message box and
// status 1.
TEST_F(EditorFaultsPosix, ANewLevelInAMissingFolderFailsIntoARecoveryCopy)
{
    start({"levels/missing/new.lvl"}, true, work.file("errors.log"));
    waitForFirstFrame();
    tapKey("Escape");
    EXPECT_EQ(statusAfterBox(run, true), 1);
    EXPECT_EQ(recoveryCopies().size(), 1u);
}

namespace {

struct LimitCase {
    const char* what;
    int resource;
    rlim_t limit;
    bool boxShown;  // whether the limit leaves room for a message box
};

}  // namespace

// A limit set on the running editor after a change, then another change
// and Escape: neither the level nor a new copy can be written, and the
// message names the working copy, which holds the work up to the limit.
TEST_F(EditorFaultsPosix, ASaveUnderALimitNamesWhereTheWorkIs)
{
    const LimitCase cases[] = {
        {"a file-size limit", RLIMIT_FSIZE, 100, true},
        {"a descriptor limit", RLIMIT_NOFILE, 3, false},
    };
    for (const LimitCase& limitCase : cases) {
        SCOPED_TRACE(limitCase.what);
        // The sanitizers' own checks need descriptors (the undefined
        // behaviour check of an object's type opens a pipe), and take a
        // limit of 3 for a fault of the editor's.
        if (kSanitized && limitCase.resource == RLIMIT_NOFILE) continue;
        // Standard error through a pipe: a log file would fall under the
        // file-size limit too.
        const std::string pipe = work.file("errors.pipe");
        mkfifo(pipe.c_str(), 0600);
        const int reader = open(pipe.c_str(), O_RDONLY | O_NONBLOCK);
        ASSERT_GE(reader, 0);
        writeFile(work.file("levels/limited.lvl"), blankLevel());
        start({"levels/limited.lvl"}, false, pipe);
        waitForFirstFrame();
        editFirstCell();
        // The working copy, not the temporary file a version is written to.
        std::string workingCopy;
        ASSERT_TRUE(waitUntil(
            [&] {
                for (const std::string& name : folderEntries(recoveryFolder())) {
                    if (name[0] != '.') workingCopy = recoveryFolder() + "/" + name;
                }
                return !workingCopy.empty();
            },
            kPatience));
        ASSERT_TRUE(waitUntil(
            [&] { return readFile(workingCopy) == withFirstCellRaised(blankLevel()); }, kPatience));
        const rlimit limit = {limitCase.limit, limitCase.limit};
        ASSERT_EQ(
            prlimit(run.pid, static_cast<__rlimit_resource>(limitCase.resource), &limit, nullptr),
            0);
        raiseFirstCell();
        tapKey("Escape");
        EXPECT_EQ(statusAfterBox(run, limitCase.boxShown), 1);
        std::string log(4096, '\0');
        const ssize_t got = read(reader, log.data(), log.size());
        log.resize(got > 0 ? static_cast<std::size_t>(got) : 0);
        close(reader);
        EXPECT_EQ(editorLines(log),
                  std::vector<std::string>{
                      "Failed to save level file \"levels/limited.lvl\"! Its last changes could "
                      "not be kept; the work before them is in \"" +
                      workingCopy + "\".\n"})
            << log;
        EXPECT_EQ(readFile(workingCopy), withFirstCellRaised(blankLevel()));
        EXPECT_EQ(readFile(work.file("levels/limited.lvl")), blankLevel());
        std::remove(workingCopy.c_str());
        std::remove(pipe.c_str());
    }
}

namespace {

// The leak check at exit needs a thread of its own, which the limit
// refuses: the exit status would be the sanitizer's.
std::string sanitizerOptionsWithoutLeakCheck()
{
    const char* const options = std::getenv("ASAN_OPTIONS");
    return options != nullptr && options[0] != '\0' ? std::string(options) + ":detect_leaks=0"
                                                    : "detect_leaks=0";
}

// The editor on levels/limited.lvl under a limit of the user's processes,
// run by a user of its own (root passes the limit) that no other test
// shares, from a copy that user may run, in a folder where it may save;
// standard error to errors.log.
class EditorUnderAProcessLimit : public Editor {
protected:
    void SetUp() override
    {
        Editor::SetUp();
        if (geteuid() != 0) GTEST_SKIP() << "needs root, to start the editor as a user of its own";
        std::filesystem::copy_file(EDITOR_PATH, editor);
        chmod(editor.c_str(), 0755);
        writeFile(work.file("levels/limited.lvl"), blankLevel());
        chmod(work.file("levels").c_str(), 0777);
        chmod(work.file("levels/limited.lvl").c_str(), 0666);
    }

    void startUnderLimit(int limit)
    {
        run = startEditorProcess(
            "/usr/bin/setpriv", work.path,
            {"--reuid=" + user, "--regid=" + user, "--clear-groups", "/usr/bin/prlimit",
             "--nproc=" + std::to_string(limit), editor, "levels/limited.lvl"},
            DisplayUse::inherited, false, log);
    }

    const std::string user = std::to_string(40000 + getpid() % 20000);
    const std::string editor = work.file("gorvane-editor");
    const std::string log = work.file("errors.log");
    const std::string options = sanitizerOptionsWithoutLeakCheck();
    const EnvironmentSetting noLeakCheck{"ASAN_OPTIONS", options.c_str()};
};

}  // namespace

// Started under a limit of the user's processes too low for the threads
// the editor and its libraries make on any machine (the library's own and
// at least one of the drawing driver's, as a user of its own): it says so
// (in a message box too, where the limit leaves room for one) and ends with
// status 255; the library never ends it with an assertion.
TEST_F(EditorUnderAProcessLimit, TooFewThreadsEndTheStartWithItsMessage)
{
    const struct {
        int limit;
        bool boxShown;  // whether the limit leaves room for the box's own threads
    } cases[] = {{1, false}, {4, false}, {12, true}};
    for (const auto& limitCase : cases) {
        const int limit = limitCase.limit;
        SCOPED_TRACE("a limit of " + std::to_string(limit));
        startUnderLimit(limit);
        if (limitCase.boxShown) {
            EXPECT_TRUE(answerMessageBox(run, kPatience)) << "no message box";
        }
        // A box where none is wanted keeps the editor from ending.
        EXPECT_EQ(waitForExit(run, kPatience), 255) << readFile(log);
        EXPECT_EQ(readFile(log).rfind("Failed to create a thread!\n", 0), 0u) << readFile(log);
    }
}

// Under a limit that leaves room enough on any machine (the drawing driver
// counts no more than 32 processors), the editor runs as always.
TEST_F(EditorUnderAProcessLimit, EnoughThreadsLetTheEditorRunAsAlways)
{
    for (const int limit : {64, 400}) {
        SCOPED_TRACE("a limit of " + std::to_string(limit));
        startUnderLimit(limit);
        waitForFirstFrame();
        tapKey("Escape");
        EXPECT_EQ(waitForExit(run, kPatience), 0) << readFile(log);
    }
}

// What becomes of the editor's streams, messages and statuses, end to end,
// where only a POSIX system with X has the situation: a standard error that
// is closed or that nobody reads, a quit while a huge level is read, the
// display lost while a message box waits, no display at all, a file-size
// limit.
#include <signal.h>
#include <sys/resource.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <iterator>
#include <memory>
#include <vector>

#include "editor_lines.h"
#include "editor_session.h"
#include "own_x_server.h"
#include "started_with_streams.h"

// The editor run as a user runs it (editor_session.h), for this file's tests.
using EditorStreamsPosix = Editor;

namespace {

// True once the process holds the file open.
bool holdsOpen(pid_t pid, const std::string& path)
{
    std::error_code ignored;
    const std::string folder = "/proc/" + std::to_string(pid) + "/fd";
    for (const auto& entry : std::filesystem::directory_iterator(folder, ignored)) {
        if (std::filesystem::read_symlink(entry.path(), ignored) == path) return true;
    }
    return false;
}

}  // namespace

// A file in another form is kept as NAME~, and standard error is told: a
// stream that is closed, or a pipe whose reader has gone, changes nothing
// but that the message is lost. (A closed descriptor 2 used to become the X
// connection, and the message broke it.)
TEST_F(EditorStreamsPosix, ABrokenOrClosedStandardErrorCostsNoWork)
{
    const struct {
        const char* what;
        std::function<void()> arrange;
    } cases[] = {
        {"a pipe nobody reads", [] { sendStreamToAPipeNobodyReads(STDERR_FILENO); }},
        {"closed", [] { close(STDERR_FILENO); }},
        {"all three closed",
         [] {
             for (int descriptor : {STDIN_FILENO, STDOUT_FILENO, STDERR_FILENO}) close(descriptor);
         }},
    };
    const std::string foreign = "1,2,3\r\n";  // not the editor's own form
    std::string saved = withFirstCellRaised(blankLevel());
    saved.replace(0, 5, "1,2,3");
    for (const auto& c : cases) {
        const std::string level = std::string("levels/") + c.what + ".lvl";
        writeFile(work.file(level), foreign);
        run = startEditorArranged(EDITOR_PATH, work.path, {level}, c.arrange);
        waitForFirstFrame();
        editFirstCell();
        tapKey("Escape");
        EXPECT_EQ(waitForExit(run, kPatience), 0) << c.what;
        EXPECT_EQ(readFile(work.file(level + "~")), foreign) << c.what;
        EXPECT_EQ(readFile(work.file(level)), saved) << c.what;
    }
}

// A huge file opened by mistake (1 TiB of zero bytes, sparse) would take
// long to read: a quit request meanwhile ends the editor at once, with the
// status of a failed start, and nothing is written anywhere.
TEST_F(EditorStreamsPosix, AQuitWhileAHugeLevelIsReadEndsAtOnceWritingNothing)
{
    const std::string huge = work.file("levels/huge.lvl");
    writeFile(huge, "");
    std::filesystem::resize_file(huge, std::uintmax_t{1} << 40);
    start({"levels/huge.lvl"});
    ASSERT_TRUE(waitUntil([&] { return holdsOpen(run.pid, huge); }, kPatience))
        << "the editor never opened the level";
    kill(run.pid, SIGTERM);
    EXPECT_EQ(waitForExit(run, kPatience), 255);
    EXPECT_EQ(folderEntries(work.file("levels")), std::set<std::string>{"huge.lvl"});
    EXPECT_EQ(std::filesystem::file_size(huge), std::uintmax_t{1} << 40);
    EXPECT_TRUE(recoveryCopies().empty());
}

// The display goes (the X server ends) while a message box waits: the
// editor ends with the status it was ending with, not the toolkit's.
TEST_F(EditorStreamsPosix, ALostDisplayWhileAMessageBoxWaitsKeepsTheStatus)
{
    chmod(work.file("levels").c_str(), 0777);
    const struct {
        const char* what;
        std::function<void()> startAndFail;
        int status;
    } cases[] = {
        {"a level that can't be read",
         [&] {
             mkdir(work.file("levels/folder.lvl").c_str(), 0755);
             start({"levels/folder.lvl"});
         },
         255},
        {"a failed save", [&] { editALockedLevelAndQuit(true); }, 1},
    };
    // The servers run side by side, so that each has a name of its own: the
    // test's connection to an ended one is never taken for a new one's.
    std::vector<std::unique_ptr<OwnXServer>> servers;
    std::vector<std::string> names;
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        servers.push_back(std::make_unique<OwnXServer>());
        ASSERT_GT(servers.back()->pid, 0) << "no X server of the test's own";
        names.push_back(std::getenv("DISPLAY"));
    }
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        setenv("DISPLAY", names[i].c_str(), 1);
        cases[i].startAndFail();
        ASSERT_NE(waitForMessageBox(run, kPatience), 0u) << cases[i].what << ": no message box";
        servers[i]->stop();
        EXPECT_EQ(waitForExit(run, kPatience), cases[i].status) << cases[i].what;
    }
    while (!servers.empty()) servers.pop_back();  // each puts back the DISPLAY before it
    EXPECT_EQ(recoveryCopies().size(), 1u) << "the failed save kept the work";
}

// Where no box can show, standard error still says why the editor ended.
TEST_F(EditorStreamsPosix, WithoutADisplayStandardErrorSaysSo)
{
    const struct {
        const char* what;
        std::function<void()> arrangeDisplay;
    } cases[] = {
        {"no DISPLAY", [] { unsetenv("DISPLAY"); }},
        {"a DISPLAY with no server", [] { setenv("DISPLAY", ":4095", 1); }},
    };
    writeFile(work.file("level.lvl"), "5");
    for (const auto& c : cases) {
        run = startEditorArranged(EDITOR_PATH, work.path, {"level.lvl"}, [&] {
            c.arrangeDisplay();
            sendStreamToFile(STDERR_FILENO, work.file("errors.log"));
        });
        EXPECT_EQ(waitForExit(run, kPatience), 255) << c.what;
        EXPECT_EQ(readFile(work.file("errors.log")), "Failed to create display!\n") << c.what;
        EXPECT_EQ(readFile(work.file("level.lvl")), "5") << c.what;
    }
}

// With a file-size limit of 0 every write of a file fails (EFBIG), as on a
// full disk: the level stays as it was, no temporary file is left, and as
// no recovery copy fits either, the message says the level was not saved.
TEST_F(EditorStreamsPosix, AFileSizeLimitFailsTheSaveLikeAFullDisk)
{
    writeFile(work.file("levels/limited.lvl"), levelWith(4, 4, '4'));
    // The limit bars a log file too: standard error is a pipe, read here.
    int errors[2];
    ASSERT_EQ(pipe(errors), 0);
    run = startEditorArranged(EDITOR_PATH, work.path, {"levels/limited.lvl"}, [&] {
        const rlimit none{0, 0};
        setrlimit(RLIMIT_FSIZE, &none);
        dup2(errors[1], STDERR_FILENO);
        close(errors[0]);
        close(errors[1]);
    });
    close(errors[1]);
    waitForFirstFrame();
    editFirstCell();
    tapKey("Escape");
    EXPECT_TRUE(answerMessageBox(run, kPatience)) << "no message box";
    EXPECT_EQ(waitForExit(run, kPatience), 1);
    std::string said;
    char part[256];
    for (ssize_t got; (got = read(errors[0], part, sizeof part)) > 0;) said.append(part, got);
    close(errors[0]);
    EXPECT_EQ(editorLines(said),
              std::vector<std::string>{
                  "Failed to save level file \"levels/limited.lvl\"! The level was not saved.\n"})
        << said;
    EXPECT_EQ(readFile(work.file("levels/limited.lvl")), levelWith(4, 4, '4'));
    EXPECT_EQ(folderEntries(work.file("levels")), std::set<std::string>{"limited.lvl"});
    EXPECT_TRUE(recoveryCopies().empty());
}

// Every message about a copy is true, and a recovery copy finds a place
// while one exists, end to end on a POSIX system: a read-only folder, a
// $TMPDIR that is no folder, a shared temporary folder where another user
// planted the coming recovery names, a start with no display.
#include <sys/stat.h>
#include <unistd.h>

#include <ctime>
#include <set>

#include "editor_session.h"
#include "environment_setting.h"
#include "save/file_names.h"
#include "save/recovery_copy.h"

// The editor run as a user runs it (editor_session.h), for this file's tests.
using EditorRecoveryPosix = Editor;

namespace {

// Every quoted text in the log: the paths its messages name.
std::vector<std::string> quotedIn(const std::string& log)
{
    std::vector<std::string> quoted;
    for (std::size_t open = log.find('"'); open != std::string::npos;) {
        const std::size_t close = log.find('"', open + 1);
        if (close == std::string::npos) break;
        quoted.push_back(log.substr(open + 1, close - open - 1));
        open = log.find('"', close + 1);
    }
    return quoted;
}

// The recovery copy that a failed save's message names.
std::string namedRecoveryCopy(const std::string& log)
{
    const std::string mark = "The level was kept in \"";
    const std::size_t start = log.find(mark);
    if (start == std::string::npos) return "";
    const std::size_t end = log.find('"', start + mark.size());
    return log.substr(start + mark.size(), end - start - mark.size());
}

// Plants an empty file, or every tenth a link to `victim`, under each dated
// recovery name of the level for the next two minutes in `folder`.
void plantRecoveryNames(const std::string& folder, const std::string& levelName,
                        const std::string& victim)
{
    int planted = 0;
    const std::time_t now = std::time(nullptr);
    for (std::time_t moment = now - 2; moment <= now + 120; ++moment) {
        const std::tm time = *std::localtime(&moment);
        for (int attempt = 1; attempt <= kDatedRecoveryNames; ++attempt) {
            const std::string name = folder + "/" + recoveryFileName(levelName, time, attempt);
            if (planted++ % 10 == 0) {
                ASSERT_EQ(symlink(victim.c_str(), name.c_str()), 0) << name;
            } else {
                writeFile(name, "");
            }
        }
    }
}

// The recovery copies of levels/locked.lvl, and what looks like them, in a
// folder that other programs may use too.
std::size_t recoveryNamesIn(const std::string& folder)
{
    std::size_t count = 0;
    for (const std::string& name : folderEntries(folder)) count += name.rfind("locked.", 0) == 0;
    return count;
}

// The first start as the unprivileged user copies the editor into a folder
// made in the temporary folder; made here, before a test points $TMPDIR
// elsewhere, it is neither refused nor found among the files there. (A
// folder for a path: the editor reads nothing, and without a display it
// ends at once.)
void copyTheEditorForTheUnprivilegedUser(const std::string& workingFolder)
{
    EditorRun run =
        startEditorProcess(EDITOR_PATH, workingFolder, {"levels"}, DisplayUse::none, true);
    waitForExit(run, kPatience);
}

}  // namespace

// The level isn't in the editor's form and its folder takes no new file, so
// no NAME~ can be made: the level is written in place once its old contents
// are kept in a recovery copy, which standard error names; nothing says a
// NAME~ was made, the older NAME~ there stays, every file a message names is
// there, and the save counts as done (status 0, no message box to answer).
TEST_F(EditorRecoveryPosix, AReadOnlyFolderWithALevelInAnotherFormClaimsNoBackup)
{
    const std::string folder = work.file("levels/read-only");
    mkdir(folder.c_str(), 0755);
    std::string crLf = blankLevel();
    for (std::size_t at = crLf.find('\n'); at != std::string::npos; at = crLf.find('\n', at + 2))
        crLf.insert(at, "\r");
    writeFile(folder + "/notes.lvl", crLf);
    chmod((folder + "/notes.lvl").c_str(), 0666);
    writeFile(folder + "/notes.lvl~", "an older copy, of other work");
    chmod(folder.c_str(), 0555);
    start({"levels/read-only/notes.lvl"}, true, work.file("errors.log"));
    waitForFirstFrame();
    editFirstCell();
    tapKey("Escape");
    EXPECT_EQ(waitForExit(run, kPatience), 0) << readFile(work.file("errors.log"));

    const std::string log = readFile(work.file("errors.log"));
    EXPECT_EQ(log.find("notes.lvl~"), std::string::npos) << log;
    EXPECT_EQ(readFile(folder + "/notes.lvl~"), "an older copy, of other work");
    EXPECT_EQ(readFile(folder + "/notes.lvl"), withFirstCellRaised(blankLevel()))
        << "written in place";
    std::set<std::string> kept;
    for (const std::string& path : quotedIn(log)) {
        const std::string file = path[0] == '/' ? path : work.file(path);
        EXPECT_TRUE(fileExists(file)) << "a message names " << path << ", which isn't there";
        kept.insert(readFile(file));
    }
    EXPECT_EQ(kept.count(crLf), 1u) << "no message names the old contents' copy: " << log;
}

// No state folder can be made and $TMPDIR is a regular file: the copy goes
// to /tmp, and the message names it.
TEST_F(EditorRecoveryPosix, ARecoveryCopyGoesToTmpWhenTmpdirIsNoFolder)
{
    mkdir(work.file("closed").c_str(), 0555);
    writeFile(work.file("plain"), "a file, not a folder");
    copyTheEditorForTheUnprivilegedUser(work.path);
    const EnvironmentSetting state("XDG_STATE_HOME", work.file("closed/state").c_str());
    const EnvironmentSetting tmpdir("TMPDIR", work.file("plain").c_str());
    editALockedLevelAndQuit(true, work.file("errors.log"));
    EXPECT_TRUE(answerMessageBox(run, kPatience)) << "no message box";
    EXPECT_EQ(waitForExit(run, kPatience), 1);
    const std::string copy = namedRecoveryCopy(readFile(work.file("errors.log")));
    EXPECT_EQ(copy.rfind("/tmp/locked.", 0), 0u) << readFile(work.file("errors.log"));
    EXPECT_EQ(readFile(copy), withFirstCellRaised(levelWith(9, 9, '2')));
    if (!copy.empty()) std::remove(copy.c_str());
}

// A shared temporary folder (world-writable, sticky, like /tmp) where
// another user planted files, and links to a file of the user's, under
// every recovery name of the next two minutes: the copy still goes there,
// and the user's file is untouched.
TEST_F(EditorRecoveryPosix, PlantedRecoveryNamesNeverLoseTheWork)
{
    mkdir(work.file("closed").c_str(), 0555);
    const std::string shared = work.file("shared");
    mkdir(shared.c_str(), 01777);
    chmod(shared.c_str(), 01777);
    writeFile(work.file("mine"), "the user's own file");
    if (geteuid() == 0) {
        ASSERT_EQ(chown(work.file("mine").c_str(), 65534, 65534), 0);
    }
    plantRecoveryNames(shared, "locked.lvl", work.file("mine"));
    const std::size_t planted = recoveryNamesIn(shared);
    copyTheEditorForTheUnprivilegedUser(work.path);
    const EnvironmentSetting state("XDG_STATE_HOME", work.file("closed/state").c_str());
    const EnvironmentSetting tmpdir("TMPDIR", shared.c_str());
    editALockedLevelAndQuit(true, work.file("errors.log"));
    EXPECT_TRUE(answerMessageBox(run, kPatience)) << "no message box";
    EXPECT_EQ(waitForExit(run, kPatience), 1);
    const std::string copy = namedRecoveryCopy(readFile(work.file("errors.log")));
    EXPECT_EQ(copy.rfind(shared + "/locked.", 0), 0u) << readFile(work.file("errors.log"));
    EXPECT_EQ(readFile(copy), withFirstCellRaised(levelWith(9, 9, '2')));
    EXPECT_EQ(modeOf(copy), 0600u);
    EXPECT_EQ(readFile(work.file("mine")), "the user's own file");
    EXPECT_EQ(recoveryNamesIn(shared), planted + 1);
}

// A start without a path where no window can open: levels/newLevel.lvl and
// levels/newLevel.lvl~ each held other work, and both are still kept.
TEST_F(EditorRecoveryPosix, AStartWithoutADisplayLosesNoEarlierWork)
{
    const std::string newer = levelWith(4, 4, '2'), older = levelWith(7, 7, '1');
    writeFile(work.file("levels/newLevel.lvl"), newer);
    writeFile(work.file("levels/newLevel.lvl~"), older);
    run = startEditorProcess(EDITOR_PATH, work.path, {}, DisplayUse::none);
    EXPECT_NE(waitForExit(run, kPatience), -1) << "it never ended";
    std::multiset<std::string> kept = {readFile(work.file("levels/newLevel.lvl")),
                                       readFile(work.file("levels/newLevel.lvl~"))};
    for (const std::string& copy : recoveryCopies()) kept.insert(readFile(copy));
    EXPECT_EQ(kept.count(newer), 1u);
    EXPECT_EQ(kept.count(older), 1u);
}

// Where the work goes when the level can't be saved: a new file, readable by
// the user only, in the user's state folder (made if missing), or in the
// temporary folder when that can't be written.
#include "save/recovery_copy.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <set>
#include <string>
#include <vector>

#include "level/level_file.h"
#include "platform/path_names.h"
#include "save/file_names.h"
#include "temp_folder.h"
#include "test_levels.h"

namespace {

// Sets an environment variable for one test and puts it back afterwards.
struct EnvironmentSetting {
    std::string name;
    bool wasSet;
    std::string previous;
    EnvironmentSetting(const std::string& variable, const std::string& value) : name(variable)
    {
        const char* current = std::getenv(name.c_str());
        wasSet = current != nullptr;
        previous = wasSet ? current : "";
        setenv(name.c_str(), value.c_str(), 1);
    }
    ~EnvironmentSetting()
    {
        if (wasSet) {
            setenv(name.c_str(), previous.c_str(), 1);
        } else {
            unsetenv(name.c_str());
        }
    }
};

// Points the recovery folders somewhere of the test's own.
struct RecoveryPlaces {
    TempFolder folder;
    EnvironmentSetting state;
    EnvironmentSetting temporary;
    RecoveryPlaces(const std::string& stateFolder, const std::string& temporaryFolder)
        : state("XDG_STATE_HOME", folder.file(stateFolder)),
          temporary("TMPDIR", folder.file(temporaryFolder))
    {
    }
};

}  // namespace

TEST(RecoveryCopy, GoesToTheStateFolderMadeForIt)
{
    RecoveryPlaces places("state/deeper", "tmp");
    const std::string copy = writeRecoveryCopy("levels/castle.lvl", gridOfType(5));
    const std::string folder = places.folder.file("state/deeper/gorvane-editor");
    ASSERT_EQ(copy.rfind(folder + "/castle.", 0), 0u) << copy;
    EXPECT_EQ(copy.substr(copy.size() - 4), ".lvl");
    EXPECT_EQ(readFile(copy), levelOfType(5));
    EXPECT_EQ(modeOf(copy), 0600u);
    EXPECT_EQ(modeOf(folder), 0700u);
    // The missing folders above it were made for the user alone too.
    EXPECT_EQ(modeOf(places.folder.file("state")), 0700u);
    EXPECT_EQ(modeOf(places.folder.file("state/deeper")), 0700u);

    const std::string second = writeRecoveryCopy("levels/castle.lvl", gridOfType(6));
    EXPECT_NE(second, copy) << "a copy never replaces another";
    EXPECT_EQ(readFile(copy), levelOfType(5));
    EXPECT_EQ(readFile(second), levelOfType(6));
}

TEST(RecoveryCopy, FallsBackToTheTemporaryFolder)
{
    RecoveryPlaces places("state", "tmp");
    writeFile(places.folder.file("state"), "a file where the folder should be");
    mkdir(places.folder.file("tmp").c_str(), 0700);
    const std::string copy = writeRecoveryCopy("castle.lvl", gridOfType(2));
    ASSERT_EQ(copy.rfind(places.folder.file("tmp/castle."), 0), 0u) << copy;
    EXPECT_EQ(readFile(copy), levelOfType(2));

    // A $TMPDIR that can't take it leaves /tmp.
    setenv("TMPDIR", places.folder.file("missing").c_str(), 1);
    const std::string inTmp = writeRecoveryCopy("castle.lvl", gridOfType(2));
    EXPECT_EQ(inTmp.rfind("/tmp/castle.", 0), 0u) << inTmp;
    std::remove(inTmp.c_str());
}

// A relative state folder is not one: the rules name only absolute ones, and
// a relative one would put the copy wherever the editor was started.
TEST(RecoveryCopy, ARelativeStateFolderIsPassedOver)
{
    RecoveryPlaces places("unused", "tmp");
    const EnvironmentSetting relative("XDG_STATE_HOME", "relative-state");
    const EnvironmentSetting home("HOME", places.folder.file("home"));
    mkdir(places.folder.file("home").c_str(), 0700);
    const std::string copy = writeRecoveryCopy("castle.lvl", gridOfType(3));
    EXPECT_EQ(copy.rfind(places.folder.file("home/.local/state/gorvane-editor/castle."), 0), 0u)
        << copy;
    EXPECT_FALSE(fileExists("relative-state"));
}

// The name tells the user when the work was kept, by the clock they read.
TEST(RecoveryCopy, TheNameShowsLocalTime)
{
    RecoveryPlaces places("state", "tmp");
    const EnvironmentSetting zone("TZ", "JST-9");  // nine hours east of UTC, no summer time
    tzset();
    const std::time_t before = std::time(nullptr);
    const std::string copy = writeRecoveryCopy("castle.lvl", gridOfType(3));
    const std::time_t after = std::time(nullptr);
    std::set<std::string> names;
    for (std::time_t moment = before; moment <= after; ++moment) {
        const std::time_t inJapan = moment + 9 * 3600;
        char stamp[32];
        std::strftime(stamp, sizeof stamp, "%Y-%m-%d-%H%M%S", std::gmtime(&inJapan));
        names.insert(
            places.folder.file(std::string("state/gorvane-editor/castle.") + stamp + ".lvl"));
    }
    EXPECT_EQ(names.count(copy), 1u) << copy;
    unsetenv("TZ");
    tzset();
}

// The first tries at a name are the dated names, numbered from the second
// on; only after the last of them does a name with a random part follow.
TEST(RecoveryCopy, EveryDatedNameIsTriedBeforeARandomOne)
{
    const std::tm time = localTimeNow();
    for (int attempt = 1; attempt <= kDatedRecoveryNames; ++attempt) {
        EXPECT_EQ(recoveryCopyCandidate("castle.lvl", time, attempt),
                  recoveryFileName("castle.lvl", time, attempt))
            << "try " << attempt;
    }
    const std::string random = recoveryCopyCandidate("castle.lvl", time, kDatedRecoveryNames + 1);
    for (int attempt = 1; attempt <= kDatedRecoveryNames; ++attempt) {
        EXPECT_NE(random, recoveryFileName("castle.lvl", time, attempt));
    }
    EXPECT_EQ(random.size(),
              recoveryFileName("castle.lvl", time, 1).size() + 1 + kTemporarySuffixLength);
}

// Many copies of one level in the same second, made at once by as many
// editors: each gets a file of its own, and none replaces another.
TEST(RecoveryCopy, CopiesMadeAtOnceNeverReplaceEachOther)
{
    RecoveryPlaces places("state", "tmp");
    constexpr int kEditors = 40;
    int start[2];
    ASSERT_EQ(pipe(start), 0);
    std::vector<pid_t> editors;
    for (int editor = 0; editor < kEditors; ++editor) {
        const pid_t child = fork();
        if (child == 0) {
            close(start[1]);
            char go = 0;
            if (read(start[0], &go, 1) != 0) _exit(3);  // waits until the pipe is closed
            _exit(writeRecoveryCopy("castle.lvl", gridOfType(editor % 7)).empty() ? 1 : 0);
        }
        editors.push_back(child);
    }
    close(start[0]);
    close(start[1]);  // all of them go
    for (const pid_t child : editors) {
        int status = 0;
        waitpid(child, &status, 0);
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "status " << status;
    }
    EXPECT_EQ(folderEntries(places.folder.file("state/gorvane-editor")).size(),
              static_cast<std::size_t>(kEditors));
}

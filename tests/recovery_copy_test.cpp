// Where the work goes when the level can't be saved: a new file, readable by
// the user only, in the user's state folder (made if missing), or in the
// temporary folder when that can't be written.
#include "level/recovery_copy.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include "level/level_file.h"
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

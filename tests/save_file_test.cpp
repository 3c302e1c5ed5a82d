// The save file: nothing reaches the target before a commit, and only a
// commit that follows no failure puts the new contents in place. A cancel,
// the save file's end without a commit, a failure kept from the writing or
// one the caller reports leave the target as it was, and nothing of the
// save's behind; a commit that fails leaves its stream failed.
#include "save/save_file.h"

#include <gtest/gtest.h>

#include <fstream>
#include <set>
#include <string>

#include "temp_folder.h"

namespace {

enum class Ending { commit, cancel, endOfScope };

}  // namespace

TEST(SaveFile, OnlyACommitAfterNoFailurePutsTheContentsInPlace)
{
    const struct {
        const char* what;
        bool fillSucceeds;
        bool callerFails;
        Ending ending;
        bool replaced;
    } cases[] = {
        {"committed", true, false, Ending::commit, true},
        {"cancelled", true, false, Ending::cancel, false},
        {"ended without a commit", true, false, Ending::endOfScope, false},
        {"its contents' source failed", false, false, Ending::commit, false},
        {"the caller failed it", true, true, Ending::commit, false},
    };
    for (const auto& c : cases) {
        TempFolder folder;
        const std::string level = folder.file("level.lvl");
        writeFile(level, "old contents");
        std::fstream stream;
        FileResult committed = FileResult::failed;
        {
            SaveFile file;
            ASSERT_EQ(file.begin(level), FileResult::done) << c.what;
            file.write(stream, std::ios::binary, [&](std::ostream& out) {
                out << "new contents";
                return c.fillSucceeds;
            });
            EXPECT_EQ(readFile(level), "old contents") << c.what << ": before the commit";
            if (c.callerFails) file.fail();
            if (c.ending == Ending::commit) committed = file.commit();
            if (c.ending == Ending::cancel) file.cancel();
        }
        EXPECT_EQ(readFile(level), c.replaced ? "new contents" : "old contents") << c.what;
        EXPECT_EQ(folderEntries(folder.path), std::set<std::string>{"level.lvl"}) << c.what;
        if (c.ending != Ending::commit) continue;
        EXPECT_EQ(committed, c.replaced ? FileResult::done : FileResult::failed) << c.what;
        EXPECT_EQ(stream.fail(), !c.replaced) << c.what;
    }
}

// A recovery copy's name taken meanwhile is told as such, so that the
// caller tries another; nothing is replaced.
TEST(SaveFile, ANewFilesNameTakenIsToldAsSuch)
{
    TempFolder folder;
    const std::string copy = folder.file("copy.lvl");
    writeFile(copy, "someone's");
    SaveFile file;
    EXPECT_EQ(file.begin(copy, ReplacedFile::newFile), FileResult::nameTaken);

    SaveFile racing;
    const std::string fresh = folder.file("fresh.lvl");
    ASSERT_EQ(racing.begin(fresh, ReplacedFile::newFile), FileResult::done);
    writeFile(fresh, "planted meanwhile");
    EXPECT_EQ(racing.commit(), FileResult::nameTaken);
    EXPECT_EQ(readFile(fresh), "planted meanwhile");
    EXPECT_EQ(folderEntries(folder.path), (std::set<std::string>{"copy.lvl", "fresh.lvl"}));
}

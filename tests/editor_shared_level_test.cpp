// Two editors on one level, end to end: ended together, neither edit is
// lost.
#include <signal.h>

#include <set>

#include "editor_session.h"
#include "quit_from_outside.h"

// The editor run as a user runs it (editor_session.h), for this file's tests.
using EditorSharedLevel = Editor;

namespace {

}  // namespace

// A log-out sends SIGTERM to every editor at once (under Wine, a log-off
// tells both at once). Two editors on one level,
// each with its own edit: both exit 0, and neither edit is lost, since the
// later save finds the level changed on disk and keeps it as NAME~. The
// folder holds nothing else afterwards.
TEST_F(EditorSharedLevel, TwoEditorsOnOneLevelEndedTogetherLoseNothing)
{
    // Enough to meet the race every time before saves took turns; Wine's
    // editor is slow to start, and its lock is also tested alone.
    const int kRounds = kUnderWine ? 5 : 25;
    const std::string original = levelWith(7, 7, '3');
    const std::set<std::string> bothEdits = {withFirstCell(original, '1'),
                                             withFirstCell(original, '2')};
    for (int round = 0; round < kRounds; ++round) {
        writeFile(work.file("levels/shared.lvl"), original);
        std::remove(work.file("levels/shared.lvl~").c_str());
        EditorRun editors[2];
        startTwoEditors(editors, "levels/shared.lvl", "levels/shared.lvl");
        quitFromOutside(editors);
        EXPECT_EQ(waitForExit(editors[0], kPatience), 0) << "round " << round;
        EXPECT_EQ(waitForExit(editors[1], kPatience), 0) << "round " << round;
        ASSERT_EQ(folderEntries(work.file("levels")),
                  (std::set<std::string>{"shared.lvl", "shared.lvl~"}))
            << "round " << round;
        ASSERT_EQ((std::set<std::string>{readFile(work.file("levels/shared.lvl")),
                                         readFile(work.file("levels/shared.lvl~"))}),
                  bothEdits)
            << "round " << round;
    }
}

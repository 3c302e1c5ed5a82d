// Earlier work stays somewhere, end to end: starts without a path, each of
// which keeps what levels/newLevel.lvl held as NAME~, never lose what an
// earlier start kept there.
#include <set>

#include "editor_session.h"

// The editor run as a user runs it (editor_session.h), for this file's tests.
using EditorRepeatedStarts = Editor;

// The level before the first start and the work of three runs: the last in
// levels/newLevel.lvl, the one before in levels/newLevel.lvl~, the older
// ones in the recovery folder.
TEST_F(EditorRepeatedStarts, ThreeStartsWithoutAPathKeepEveryLevel)
{
    const std::string before = levelWith(5, 5, '6');
    writeFile(work.file("levels/newLevel.lvl"), before);
    for (int round = 1; round <= 3; ++round) {
        start({});
        waitForFirstFrame();
        switchMode(kRed);
        for (int raise = 0; raise < round; ++raise) raiseFirstCell();
        tapKey("Escape");
        ASSERT_EQ(waitForExit(run, kPatience), 0) << "run " << round;
    }
    EXPECT_EQ(readFile(work.file("levels/newLevel.lvl")), levelWith(0, 2, '3'));
    EXPECT_EQ(readFile(work.file("levels/newLevel.lvl~")), levelWith(0, 2, '2'));
    std::multiset<std::string> older;
    for (const std::string& copy : recoveryCopies()) older.insert(readFile(copy));
    EXPECT_EQ(older, (std::multiset<std::string>{before, levelWith(0, 2, '1')}));
}

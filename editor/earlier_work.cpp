/*
 * Finds the work earlier runs left of a level, names its recovery copies on standard error, then
 * asks about the newest work. The answer decides between opening it, keeping it as a recovery copy
 * and leaving it where it is. Only a yes writes to the grid's types, the expected file and the
 * work taken over.
 */
#include "editor/earlier_work.h"

#include "editor/earlier_work_question.h"
#include "process/error_message.h"
#include "process/standard_streams.h"
#include "rules/shown_path.h"

namespace {

Answer askAboutWork(const std::string& levelPath, const EarlierWork& work)
{
    const EarlierWorkQuestion question = earlierWorkQuestion(levelPath, work.changed);
    return askQuestion(question.heading, question.text);
}

// Every cell's type, rows 0 and 1 too; the geometry stays the view's.
void takeEveryType(LevelGrid& grid, const LevelGrid& work)
{
    for (int column = 0; column < kGridColumns; ++column) {
        for (int row = 0; row < kGridRows; ++row) {
            cellAt(grid, column, row).type = cellAt(work, column, row).type;
        }
    }
}

void tellOfRecoveryCopy(const std::string& levelPath, const std::string& copy)
{
    sayOnStandardError("Unsaved work on \"" + shownPath(levelPath) +
                       "\" from an earlier run was kept in \"" + shownPath(copy) + "\".");
}

}  // namespace

void offerEarlierWork(const LevelIdentity& level, bool backUpLevelOnYes, LevelGrid& grid,
                      ExpectedFile& expected, EarlierWork& takenOver)
{
    const std::string& levelPath = level.levelPath;
    EarlierWorkFound found = findEarlierWork(level, grid);
    for (const std::string& copy : found.recoveryCopies) tellOfRecoveryCopy(levelPath, copy);
    EarlierWork& work = found.newest;
    // An empty path means there is no work to ask about; the recovery copies have been named by
    // then.
    if (work.path.empty()) return;
    switch (askAboutWork(levelPath, work)) {
    case Answer::yes:
        takeEveryType(grid, work.grid);
        // With nothing expected of the file, the save at quit keeps what the level holds now as
        // its backup.
        if (backUpLevelOnYes) expected = ExpectedFile{};
        sayOnStandardError("Opened the unsaved work on \"" + shownPath(levelPath) +
                           "\" from an earlier run, which \"" + shownPath(work.path) +
                           "\" keeps until the level is saved.");
        takenOver = work;
        return;
    case Answer::no: tellOfRecoveryCopy(levelPath, keepAsRecoveryCopy(work, level)); return;
    case Answer::none:
        sayOnStandardError("Unsaved work on \"" + shownPath(levelPath) +
                           "\" from an earlier run is in \"" + shownPath(work.path) + "\".");
        // Nobody has chosen, so the work is neither opened nor made a recovery copy.
        letGoOfEarlierWork(work);
        return;
    }
}

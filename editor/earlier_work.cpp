#include "editor/earlier_work.h"

#include <chrono>
#include <ctime>

#include "process/error_message.h"
#include "process/standard_streams.h"
#include "rules/shown_path.h"
#include "save/file_names.h"

namespace {

// When the work was last changed, as the user's clock reads.
std::string shownTime(std::chrono::system_clock::time_point when)
{
    const std::time_t moment = std::chrono::system_clock::to_time_t(when);
    const std::tm* const clock = std::localtime(&moment);
    char shown[64];
    if (clock == nullptr || std::strftime(shown, sizeof shown, "%Y-%m-%d at %H:%M", clock) == 0) {
        return "an unknown time";
    }
    return shown;
}

Answer askAboutWork(const std::string& levelPath, const EarlierWork& work)
{
    const std::string name = shownPath(fileNameOf(levelPath));
    return askQuestion(
        "Open the unsaved work on \"" + name + "\"?",
        "An earlier session of the editor ended without saving \"" + name +
            "\". Its work, last changed on " + shownTime(work.changed) +
            ", was kept.\n\nYes opens that work; when you quit, it is saved and the level as it "
            "is now is kept as \"" +
            shownPath(backupName(fileNameOf(levelPath))) +
            "\".\nNo opens the level as it is now and keeps the work in a recovery copy.");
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
    if (work.path.empty()) return;
    switch (askAboutWork(levelPath, work)) {
    case Answer::yes:
        takeEveryType(grid, work.grid);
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
        letGoOfEarlierWork(work);
        return;
    }
}

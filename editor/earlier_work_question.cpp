/*
 * Words the question from the level's file name, the time of the last change and the backup's
 * name. Folders are cut off, and each name passes through shownPath before it is put between
 * quotes.
 */
#include "editor/earlier_work_question.h"

#include <ctime>

#include "rules/shown_path.h"
#include "save/file_names.h"

namespace {

// When the work was last changed, as the user's clock reads.
std::string shownTime(std::chrono::system_clock::time_point when)
{
    const std::time_t moment = std::chrono::system_clock::to_time_t(when);
    const std::tm* const clock = std::localtime(&moment);
    char shown[64];
    // localtime gives null for a time it can't convert, and strftime gives 0 when the text doesn't
    // fit, which leaves the buffer's contents unspecified.
    if (clock == nullptr || std::strftime(shown, sizeof shown, "%Y-%m-%d at %H:%M", clock) == 0) {
        return "an unknown time";
    }
    return shown;
}

}  // namespace

EarlierWorkQuestion earlierWorkQuestion(const std::string& levelPath,
                                        std::chrono::system_clock::time_point changed)
{
    const std::string name = shownPath(fileNameOf(levelPath));
    return {"Open the unsaved work on \"" + name + "\"?",
            "An earlier session of the editor ended without saving \"" + name +
                "\". Its work, last changed on " + shownTime(changed) +
                ", was kept.\n\nYes opens that work; when you quit, it is saved and the level as "
                "it is now is kept as \"" +
                shownPath(backupName(fileNameOf(levelPath))) +
                "\".\nNo opens the level as it is now and keeps the work in a recovery copy."};
}

/*
 * Starts the editor in a child that first enters the working folder and gets an empty standard
 * input; `arrange` runs last, so what it sets up replaces either.
 */
#include "started_with_streams.h"

#include <unistd.h>

#include "started_process.h"

EditorRun startEditorArranged(const std::string& editorPath, const std::string& workingFolder,
                              const std::vector<std::string>& arguments,
                              const std::function<void()>& arrange)
{
    std::vector<std::string> command{editorPath};
    command.insert(command.end(), arguments.begin(), arguments.end());
    return startedRun(startProcess(command, [&] {
        workIn(workingFolder);
        sendStreamToNothing(STDIN_FILENO);
        arrange();
    }));
}

#include "process/error_message.h"

#include "process/outside_quit.h"
#include "process/standard_streams.h"
#include "process/thread_room.h"

void showErrorMessage(const std::string& text)
{
    sayOnStandardError(text);
    showMessageBox(text);
}

void showMessageBox(const std::string& text)
{
    // A message is only ever shown as the editor ends: nothing is left for
    // it to save, so a quit request need not wait for the answer.
    endAtOnceOnOutsideQuit();
    // The box's own thread, which the library can't do without.
    if (!roomForThread()) return;
    sys::showSystemMessageBox(text);
}

Answer askQuestion(const std::string& heading, const std::string& text)
{
    // Nothing is saved or changed while the question waits: a quit request
    // may end the editor at once, and leaves everything as it was.
    endAtOnceOnOutsideQuit();
    // The box's own thread, which the library can't do without: without
    // it, the question is not asked.
    if (!roomForThread()) {
        stopEndingAtOnceOnOutsideQuit();
        return Answer::none;
    }
    const Answer answer = sys::askSystemQuestion(heading, text);
    stopEndingAtOnceOnOutsideQuit();
    return answer;
}

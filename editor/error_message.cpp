#include "editor/error_message.h"

#include "editor/outside_quit.h"
#include "editor/standard_streams.h"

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
    showSystemMessageBox(text);
}

Answer askQuestion(const std::string& heading, const std::string& text)
{
    // Nothing is saved or changed while the question waits: a quit request
    // may end the editor at once, and leaves everything as it was.
    endAtOnceOnOutsideQuit();
    const Answer answer = askSystemQuestion(heading, text);
    stopEndingAtOnceOnOutsideQuit();
    return answer;
}

Answer answerOf(int pressedButton)
{
    switch (pressedButton) {
    case 1: return Answer::yes;
    case 2: return Answer::no;
    default: return Answer::none;
    }
}

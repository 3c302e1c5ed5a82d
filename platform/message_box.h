// The system's own message box, attached to no window, with an empty title:
// the error that ends the editor, and the one question it asks. What every
// system does first (the message said on standard error, a quit request
// ending the editor while the box waits, room for the box's thread) is the
// process's own (process/error_message.cpp).
#pragma once

#include <string>

namespace sys {

enum class Answer { yes, no, none };

// Shows `text` in error style, with the box's single default button, and
// returns once it is answered; at once if no box can show (no display).
void showSystemMessageBox(const std::string& text);

// Asks a yes/no question in question style, `heading` as its first line and
// `text` below. `none` if no box could show, or it was closed unanswered.
Answer askSystemQuestion(const std::string& heading, const std::string& text);

// What the graphics library's box returns: 1 for its first button (Yes), 2
// for its second (No), 0 when closed.
inline Answer answerOf(int pressedButton)
{
    switch (pressedButton) {
    case 1: return Answer::yes;
    case 2: return Answer::no;
    default: return Answer::none;
    }
}

}  // namespace sys

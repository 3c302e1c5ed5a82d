// The editor's native message boxes: telling the user something went wrong,
// and the one question it ever asks.
#pragma once

#include <string>

#include "platform/message_box.h"

// Says the message on standard error, where it is seen when no box can show
// (no display, over ssh) and kept in a log, then shows it in a native
// message box in error style, attached to no window, with an empty title and
// heading and the library's single default button. Returns once the user
// has answered it, or at once if no box could be shown.
void showErrorMessage(const std::string& text);

// The box alone, for a message already said on standard error.
void showMessageBox(const std::string& text);

// The answer to a question, as the system's box gives it.
using Answer = sys::Answer;

// Asks a yes/no question in a native message box in question style, with
// an empty title as every box of the editor has, `heading` as its first
// line and `text` below. A quit
// request meanwhile ends the editor at once. `none` if no box could be
// shown, or it was closed without an answer.
Answer askQuestion(const std::string& heading, const std::string& text);

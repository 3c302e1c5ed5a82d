// Standard input, output and error as the editor uses them: its messages go
// to standard error as well as to a message box, and whatever became of that
// stream (closed, a pipe whose reader has gone, a full disk) must never cost
// the user's work.
#pragma once

#include <string>

// Writes the line to standard error. A write that fails is let go: the
// message is lost, nothing else.
void sayOnStandardError(const std::string& text);

// Writes the line to standard error if that is a console whose text must
// be written in its own form (each system's own). False where it is not,
// and the line is to be written as UTF-8.
bool sayOnConsole(const std::string& line);

// True if what the editor writes to standard output is seen nowhere: on
// Windows, a program started from Explorer or a shortcut has no console
// and no stream there. False on POSIX systems, where a stream without a
// reader is the starter's choice.
bool standardOutputGoesNowhere();

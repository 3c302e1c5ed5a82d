// What differs between systems in the standard streams: a console that
// takes its text in a form of its own, and a standard output that nobody
// reads. Writing a message is the process's own
// (process/standard_streams.cpp).
#pragma once

#include <string>

namespace sys {

// Writes the line to standard error if that is a console whose text must
// be written in its own form (Windows': UTF-16). False where it is not, and
// the line is to be written as UTF-8.
bool sayOnConsole(const std::string& line);

// Writes the text, its lines ended by '\n', to standard output if that is
// a console whose text must be written in its own form. False where it is
// not, and the text is to be written to the stream as it is.
bool printOnConsole(const std::string& text);

// True if what the editor writes to standard output is seen nowhere: on
// Windows, a program started from Explorer or a shortcut has no console
// and no stream there. False on POSIX systems, where a stream without a
// reader is the starter's choice.
bool standardOutputGoesNowhere();

}  // namespace sys

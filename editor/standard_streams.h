// Standard input, output and error as the editor uses them: its messages go
// to standard error as well as to a message box, and whatever became of that
// stream (closed, a pipe whose reader has gone, a full disk) must never cost
// the user's work.
#pragma once

#include <string>

// Opens the null device on each of the standard descriptors that the editor
// was started without, so that no file or connection it opens later takes
// their place and receives its messages. Called first thing.
// Each system's own.
void openClosedStandardStreams();

// Writes the line to standard error. A write that fails is let go: the
// message is lost, nothing else.
void sayOnStandardError(const std::string& text);

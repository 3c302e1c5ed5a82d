// Standard input, output and error as the editor uses them: its messages go
// to standard error as well as to a message box, and whatever became of that
// stream (closed, a pipe whose reader has gone, a full disk) must never cost
// the user's work.
#pragma once

#include <string>

// Writes the line to standard error. A write that fails is let go: the
// message is lost, nothing else.
void sayOnStandardError(const std::string& text);

// Once the level is safe, nothing may keep the editor from ending: a
// library that hangs while the window or the library itself is released
// (an allocation that fails and is retried for ever, a display that no
// longer answers) must not leave a process behind that holds nothing of
// value. A watcher thread, made at start while there is room for it, ends
// the process with the save's status if the ending takes too long.
#pragma once

// Makes the watcher; it sleeps until a deadline is set. False if it could
// not be made: the editor then ends as the library lets it.
bool startEndingWatch();

// From now, the process ends with `status` within a few seconds, unless the
// deadline is lifted first.
void setEndingDeadline(int status);

// Lifts the deadline: for while the user answers a message box.
void liftEndingDeadline();

// For a thread that has asked the editor to end and must not return before
// it has (a handler whose return lets the system end the process): waits,
// and ends the process with `status` itself if it is still there after as
// long as a deadline gives, the watcher or no watcher.
[[noreturn]] void waitForTheEnding(int status);

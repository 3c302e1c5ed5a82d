// Quit requests from outside the window, as the system sends them: on
// POSIX systems SIGTERM, SIGHUP, SIGINT and SIGQUIT; on Windows Ctrl+C,
// Ctrl+Break and the console closed. And the wake-ups by which a handler
// wakes a thread that waits for them, which a signal handler may post. What
// a request means (noted, or the editor ended at once) is the process's own
// (process/outside_quit.cpp).
#pragma once

namespace sys {

// Called for each request, in a signal handler or on a thread of the
// system's: must be safe there.
using QuitRequestHandler = void (*)();

// Makes the wake-ups, then starts listening: each request calls `onRequest`,
// then posts a wake-up. A signal the editor was started to ignore (nohup)
// stays ignored.
void listenForQuitRequests(QuitRequestHandler onRequest);

// False if the system refused to make the wake-ups: then nothing can wake
// a waiting thread.
bool quitRequestsCanWake();

// Posts a wake-up; safe in a signal handler. Posts add up, so one made
// before anyone waits is not lost.
void postQuitWake();

// Blocks until a wake-up has been posted, and takes it.
void awaitQuitWake();

}  // namespace sys

// A quit request from outside must end the editor even while its event loop
// waits with no timer running. Each system's handler posts a wake-up here;
// a thread of the loop's own waits for it and turns it into an event. The
// primitives are each system's own, in its outside_quit_*.cpp.
#pragma once

// Made by listenForOutsideQuit, before any handler can post. False if the
// system refused: then nothing can wake a waiting loop, and it must not wait
// without a timer.
bool outsideQuitCanWake();

// Posts a wake-up; safe in a signal handler. Posts add up, so one made
// before anyone waits is not lost.
void postOutsideQuitWake();

// Blocks until a wake-up has been posted, and takes it.
void awaitOutsideQuitWake();

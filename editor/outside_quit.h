// Quit requests from outside the window: the terminal closed or interrupted,
// the session ending, a `kill`. Each is taken as the user quitting, so the
// level is saved as usual. Three jobs: the state of the requests, shared
// (outside_quit.cpp); hearing them, each system its own way
// (outside_quit_posix.cpp, outside_quit_windows.cpp); and turning them into
// events that wake the event loop even while its timer sleeps
// (outside_quit.cpp).
#pragma once

#include <allegro5/allegro.h>

// Starts listening; called first thing, so that a request that comes during
// start-up is honoured as soon as the event loop runs. Each system's own.
void listenForOutsideQuit();

// What each system's handler does with a request: notes it, or ends the
// editor at once once it only waits for a message box. Safe in a signal
// handler.
void noteOutsideQuit();

// True once a quit has been requested from outside.
bool outsideQuitRequested();

// The status the editor would end with if it had to end now: that of a
// failed start until the level is saved, then that of the save.
void setEndingStatus(int status);

// From here on a quit request ends the editor at once, with the ending
// status. For while a message box waits for an answer: the work is saved,
// or there is none, and a shut-down must not wait for the answer; and while
// a level is read, which can take long on a huge file opened by mistake. A
// request that came before this ends it at once, too.
void endAtOnceOnOutsideQuit();

// Undoes endAtOnceOnOutsideQuit: a quit request is only noted again, for the
// event loop to quit and save on.
void stopEndingAtOnceOnOutsideQuit();

// A request as an event on the event loop's queue, so that it wakes a loop
// whose timer sleeps: a small thread waits for each system's handler to post
// a wake-up and emits the event.
// The event's type, one of the library's user event types.
constexpr unsigned kOutsideQuitEvent = ALLEGRO_GET_EVENT_TYPE('G', 'o', 'Q', 't');

// Registers the event's source with the queue and starts the thread. False
// (with nothing left made) if that could not be done: then a quit request
// wakes the loop only at its next tick, so its timer must not sleep.
bool startOutsideQuitEvents(ALLEGRO_EVENT_QUEUE* queue);

// Ends the thread and unregisters and frees the source. Only after a
// successful start.
void stopOutsideQuitEvents(ALLEGRO_EVENT_QUEUE* queue);

// The wake-ups the handlers post, each system's own: a quit request must
// end the editor even while its event loop waits with no timer running.
// Made by listenForOutsideQuit, before any handler can post. False if the
// system refused: then nothing can wake a waiting loop, and it must not wait
// without a timer.
bool outsideQuitCanWake();

// Posts a wake-up; safe in a signal handler. Posts add up, so one made
// before anyone waits is not lost.
void postOutsideQuitWake();

// Blocks until a wake-up has been posted, and takes it.
void awaitOutsideQuitWake();

// Quit requests from outside the window: the terminal closed or interrupted,
// the session ending, a `kill`. Each is taken as the user quitting, so the
// level is saved as usual. Two jobs here: the state of the requests; and
// turning them into events that wake the event loop even while its timer
// sleeps. Hearing them is each system's own (platform/quit_requests.h).
#pragma once

#include <allegro5/allegro.h>

// Starts listening; called first thing, so that a request that comes during
// start-up is honoured as soon as the event loop runs.
void listenForOutsideQuit();

// True once a quit has been requested from outside.
bool outsideQuitRequested();

// A request made from within, as the system's handlers make one: the event
// loop ends as on Escape, even while its timer sleeps, or the editor ends at
// once where it only waits for a message box. For the session's end, which
// has saved already and needs the main thread to let go of the window.
void requestQuitFromOutside();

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
// a wake-up (platform/quit_requests.h) and emits the event.
// The event's type, one of the library's user event types.
constexpr unsigned kOutsideQuitEvent = ALLEGRO_GET_EVENT_TYPE('G', 'o', 'Q', 't');

// Registers the event's source with the queue and starts the thread. False
// (with nothing left made) if that could not be done: then a quit request
// wakes the loop only at its next tick, so its timer must not sleep.
bool startOutsideQuitEvents(ALLEGRO_EVENT_QUEUE* queue);

// Ends the thread and unregisters and frees the source. Only after a
// successful start.
void stopOutsideQuitEvents(ALLEGRO_EVENT_QUEUE* queue);

// A quit request from outside as an event on the event loop's queue, so that
// it wakes a loop whose timer sleeps. A small thread waits for the system's
// handler to post (see outside_quit_wake.h) and emits the event.
#pragma once

#include <allegro5/allegro.h>

// The event's type, one of the library's user event types.
constexpr unsigned kOutsideQuitEvent = ALLEGRO_GET_EVENT_TYPE('G', 'o', 'Q', 't');

// Registers the event's source with the queue and starts the thread. False
// (with nothing left made) if that could not be done: then a quit request
// wakes the loop only at its next tick, so its timer must not sleep.
bool startOutsideQuitEvents(ALLEGRO_EVENT_QUEUE* queue);

// Ends the thread and unregisters and frees the source. Only after a
// successful start.
void stopOutsideQuitEvents(ALLEGRO_EVENT_QUEUE* queue);

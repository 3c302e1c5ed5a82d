// The state of quit requests from outside, shared by every system: set from
// a signal or console handler, read by the event loop; and the thread that
// turns each request into an event on the loop's queue.
#include "process/outside_quit.h"

#include <atomic>
#include <cstdlib>

#include "platform/quit_requests.h"

namespace {

std::atomic<bool> quitRequested{false};
std::atomic<bool> endAtOnce{false};
std::atomic<int> endingStatus{0};
static_assert(std::atomic<bool>::is_always_lock_free && std::atomic<int>::is_always_lock_free,
              "used from a signal handler");

// What the system's handler does with a request: notes it, or ends the
// editor at once once it only waits for a message box. Safe in a signal
// handler.
void noteOutsideQuit()
{
    quitRequested.store(true);
    if (endAtOnce.load()) std::_Exit(endingStatus.load());
}

}  // namespace

void listenForOutsideQuit()
{
    sys::listenForQuitRequests(noteOutsideQuit);
}

void requestQuitFromOutside()
{
    noteOutsideQuit();
    sys::postQuitWake();
}

bool outsideQuitRequested()
{
    return quitRequested.load();
}

void setEndingStatus(int status)
{
    endingStatus.store(status);
}

void endAtOnceOnOutsideQuit()
{
    endAtOnce.store(true);
    if (quitRequested.load()) std::_Exit(endingStatus.load());
}

void stopEndingAtOnceOnOutsideQuit()
{
    endAtOnce.store(false);
}

namespace {

ALLEGRO_EVENT_SOURCE quitEvents;
ALLEGRO_THREAD* watcher;
std::atomic<bool> stopping{false};

// Every wake-up is a request (or the loop's own, to end this thread); the
// loop looks at the request itself, so one event for each is plenty.
void* emitQuitEvents(ALLEGRO_THREAD*, void*)
{
    while (true) {
        sys::awaitQuitWake();
        if (stopping.load()) return nullptr;
        ALLEGRO_EVENT event = {};
        event.user.type = kOutsideQuitEvent;
        al_emit_user_event(&quitEvents, &event, nullptr);
    }
}

}  // namespace

bool startOutsideQuitEvents(ALLEGRO_EVENT_QUEUE* queue)
{
    if (!sys::quitRequestsCanWake()) return false;
    stopping.store(false);
    watcher = al_create_thread(emitQuitEvents, nullptr);
    if (watcher == nullptr) return false;
    al_init_user_event_source(&quitEvents);
    al_register_event_source(queue, &quitEvents);
    al_start_thread(watcher);
    return true;
}

void stopOutsideQuitEvents(ALLEGRO_EVENT_QUEUE* queue)
{
    stopping.store(true);
    sys::postQuitWake();  // the thread's last wake-up
    al_join_thread(watcher, nullptr);
    al_destroy_thread(watcher);
    watcher = nullptr;
    al_unregister_event_source(queue, &quitEvents);
    al_destroy_user_event_source(&quitEvents);
}

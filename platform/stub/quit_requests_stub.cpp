// A new system gives: the requests by which it asks a program to end (POSIX
// signals, console events), each passed to `onRequest` from wherever the
// system delivers it; and wake-ups that such a handler may post and a
// thread may wait for (a semaphore). Until then no request is heard, and
// nothing can wake a waiting event loop: it keeps its timer running.
#include "platform/quit_requests.h"

namespace sys {

void listenForQuitRequests(QuitRequestHandler) {}

bool quitRequestsCanWake()
{
    return false;
}

void postQuitWake() {}

// Never called while quitRequestsCanWake() is false.
void awaitQuitWake() {}

}  // namespace sys

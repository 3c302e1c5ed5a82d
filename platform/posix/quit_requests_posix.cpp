// SIGTERM, SIGHUP, SIGINT and SIGQUIT ask the editor to quit. While the
// editor runs, the handler only notes the request and posts a semaphore (one
// of the few calls a signal handler may make); a thread of the event loop's
// waits on it and wakes the loop, which ends as on Escape, even while its
// timer sleeps, and the save runs on the main thread as usual. A second signal during the save
// finds the handler again and changes nothing: no system call of the save is cut short
// (SA_RESTART). Once the editor only waits for a message box to be answered,
// the handler ends it.
#include <errno.h>
#include <semaphore.h>
#include <signal.h>

#include <atomic>
#include <initializer_list>

#include "platform/quit_requests.h"

namespace sys {

namespace {

QuitRequestHandler onQuitRequest = nullptr;
sem_t quitWake;
std::atomic<bool> quitWakeMade{false};

extern "C" void noteQuitRequest(int)
{
    const int savedErrno = errno;  // the interrupted code may be about to read it
    onQuitRequest();
    postQuitWake();
    errno = savedErrno;
}

}  // namespace

bool quitRequestsCanWake()
{
    return quitWakeMade.load();
}

void postQuitWake()
{
    if (quitWakeMade.load()) sem_post(&quitWake);
}

void awaitQuitWake()
{
    while (sem_wait(&quitWake) != 0 && errno == EINTR) {
    }
}

void listenForQuitRequests(QuitRequestHandler onRequest)
{
    onQuitRequest = onRequest;
    quitWakeMade.store(sem_init(&quitWake, 0, 0) == 0);
    struct sigaction action = {};
    action.sa_handler = noteQuitRequest;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    for (const int signalNumber : {SIGTERM, SIGHUP, SIGINT, SIGQUIT}) {
        struct sigaction previous = {};
        sigaction(signalNumber, nullptr, &previous);
        // A signal the editor was started to ignore (nohup) stays ignored.
        if (previous.sa_handler == SIG_IGN) continue;
        sigaction(signalNumber, &action, nullptr);
    }
}

}  // namespace sys

// SIGTERM, SIGHUP, SIGINT and SIGQUIT ask the editor to quit. While the
// editor runs, the handler only notes the request; the event loop, woken by
// the next tick at the latest, ends as on Escape, and the save runs on the
// main thread as usual. A second signal during the save finds the handler
// again and changes nothing: no system call of the save is cut short
// (SA_RESTART). Once the editor only waits for a message box to be answered,
// the handler ends it.
#include <signal.h>

#include <initializer_list>

#include "editor/outside_quit.h"

namespace {

extern "C" void noteQuitRequest(int)
{
    noteOutsideQuit();
}

}  // namespace

void listenForOutsideQuit()
{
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

// Only in the bench's build: GORVANE_BENCH_HAND_OFF=off in the environment
// switches the hand-off off, and the working copy is then written at the
// quit alone.
#include <cstdlib>
#include <cstring>

#include "editor/hand_off_switch.h"

bool gridHandOffOn()
{
    static const bool on = [] {
        const char* setting = std::getenv("GORVANE_BENCH_HAND_OFF");
        return setting == nullptr || std::strcmp(setting, "off") != 0;
    }();
    return on;
}

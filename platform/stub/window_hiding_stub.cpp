// A new system gives: a way to take the library's window off the screen
// without waiting for the library's display thread, if the library's own
// teardown of a window is slow there. Where it is quick, nothing.
#include "platform/window_hiding.h"

namespace sys {

void hideWindow(ALLEGRO_DISPLAY*) {}

}  // namespace sys

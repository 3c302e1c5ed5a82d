#include "platform/window_hiding.h"

namespace sys {

// The library takes an X window down at once: nothing to do first.
void hideWindow(ALLEGRO_DISPLAY*) {}

}  // namespace sys

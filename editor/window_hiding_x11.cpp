#include "editor/window_hiding.h"

// The library takes an X window down at once: nothing to do first.
void hideWindow(ALLEGRO_DISPLAY*) {}

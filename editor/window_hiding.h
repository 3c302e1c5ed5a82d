// Taking the editor's window off the screen as soon as the quit has saved
// the level, before the library tears it down: on some systems that
// teardown takes long (seconds under Wine), and a window left showing
// meanwhile looks like an editor that didn't quit. One file for each
// display system.
#pragma once

#include <allegro5/allegro.h>

// Hides the window without waiting for anything.
void hideWindow(ALLEGRO_DISPLAY* display);

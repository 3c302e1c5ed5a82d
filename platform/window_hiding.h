// Taking the editor's window off the screen as soon as the quit has saved
// the level, before the library tears it down: on some systems that
// teardown takes long (seconds under Wine), and a window left showing
// meanwhile looks like an editor that didn't quit.
#pragma once

// The graphics library's display, as its own header declares it.
struct ALLEGRO_DISPLAY;

namespace sys {

// Hides the window without waiting for anything.
void hideWindow(ALLEGRO_DISPLAY* display);

}  // namespace sys

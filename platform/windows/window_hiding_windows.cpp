#include <allegro5/allegro.h>
// After allegro.h, which it needs.
#include <allegro5/allegro_windows.h>

#include "platform/window_hiding.h"

namespace sys {

// The window belongs to the library's display thread: asked to hide
// without waiting for that thread, which may be slow to answer.
void hideWindow(ALLEGRO_DISPLAY* display)
{
    ShowWindowAsync(al_get_win_window_handle(display), SW_HIDE);
}

}  // namespace sys

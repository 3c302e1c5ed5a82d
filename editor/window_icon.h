// The window's icon, the portal of the level art (the picture the program's
// icon files are drawn from), for the title bar, the task bar and the
// window switcher.
#pragma once

#include <string>

struct ALLEGRO_DISPLAY;

// Gives the window the portal frame of `spritesFolder`/level_art.png at
// several sizes, each a whole multiple of its pixels. A window without an
// icon still works: a failure is said on standard error and the start goes on.
void setWindowIcon(ALLEGRO_DISPLAY* display, const std::string& spritesFolder);

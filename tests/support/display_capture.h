// Reads back what an Allegro display shows, from the window system itself:
// the X server on Linux, GDI on Windows (which, under Wine, reads the X
// server in turn). One file for each system.
#pragma once

#include "window_image.h"

struct ALLEGRO_DISPLAY;

// What keeps the tests from reading displays back (no X server), or "".
const char* displayCaptureProblem();

// The display's window contents, once everything drawn so far is shown.
WindowImage captureDisplay(ALLEGRO_DISPLAY* display);

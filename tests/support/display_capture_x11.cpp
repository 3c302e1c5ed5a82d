/*
 * Hands the display's X window id to captureWindow.
 */
#include <allegro5/allegro.h>
#include <allegro5/allegro_x.h>

#include "display_capture.h"
#include "x_session.h"

const char* displayCaptureProblem()
{
    return testDisplay() == nullptr ? "these tests need an X server in $DISPLAY" : "";
}

WindowImage captureDisplay(ALLEGRO_DISPLAY* display)
{
    // Returns once the server has handled this connection's earlier requests.
    XSync(testDisplay(), 0);
    return captureWindow(al_get_x_window_id(display));
}

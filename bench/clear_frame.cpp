/*
 * Clears the current target directly, which is the back buffer once the display is created, so the
 * display argument is ignored and no resources are held.
 */
#include "clear_frame.h"

#include <allegro5/allegro.h>

namespace {

bool setUpNothing()
{
    return true;
}

void clearAndFlip(ALLEGRO_DISPLAY*, int red, int green, int blue)
{
    al_clear_to_color(al_map_rgb(static_cast<unsigned char>(red), static_cast<unsigned char>(green),
                                 static_cast<unsigned char>(blue)));
    al_flip_display();
}

void tearDownNothing() {}

}  // namespace

const BaselineFrame kClearFrame = {setUpNothing, clearAndFlip, tearDownNothing};

// Baseline "flip": a frame only when its colour changes or the window was
// exposed, and that frame only clears and flips. The floor of this design's
// key-to-screen time: the wait for the beat and the flip, nothing drawn.
#include <allegro5/allegro.h>

#include "baseline_loop.h"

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

int main()
{
    return runBaseline({setUpNothing, clearAndFlip, tearDownNothing}, Redraw::onChangeOrExpose);
}

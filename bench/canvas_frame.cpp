/*
 * Draws through one shared bitmap that createCanvas must make before drawCanvasScaled uses it and
 * destroyCanvas frees.
 */
#include "canvas_frame.h"

#include <allegro5/allegro.h>

namespace {

ALLEGRO_BITMAP* canvas;

bool createCanvas()
{
    canvas = al_create_bitmap(256, 224);
    return canvas != nullptr;
}

void drawCanvasScaled(ALLEGRO_DISPLAY* display, int red, int green, int blue)
{
    al_set_target_bitmap(canvas);
    al_clear_to_color(al_map_rgb(static_cast<unsigned char>(red), static_cast<unsigned char>(green),
                                 static_cast<unsigned char>(blue)));
    // Drawing goes to the current target, so it must move from the canvas to the back buffer
    // before the scaled copy.
    al_set_target_bitmap(al_get_backbuffer(display));
    al_draw_scaled_bitmap(canvas, 0, 0, 256, 224, 0, 0, 768, 672, 0);
    al_flip_display();
}

void destroyCanvas()
{
    al_destroy_bitmap(canvas);
}

}  // namespace

const BaselineFrame kCanvasFrame = {createCanvas, drawCanvasScaled, destroyCanvas};

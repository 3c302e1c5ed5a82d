// Baseline "tick": the canvas frame, drawn once and then only when its
// colour changes or the window was exposed; every other tick only wakes the
// loop. The floor of an editor that idles.
#include "canvas_frame.h"

int main()
{
    return runBaseline(kCanvasFrame, Redraw::onChangeOrExpose);
}

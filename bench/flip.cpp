// Baseline "flip": a frame only when its colour changes or the window was
// exposed, and that frame only clears and flips. The floor of this design's
// key-to-screen time: the wait for the beat and the flip, nothing drawn.
#include "clear_frame.h"

int main()
{
    return runBaseline(kClearFrame, Redraw::onChangeOrExpose);
}

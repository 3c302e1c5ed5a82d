// Baseline "canvas": each frame clears a 256 x 224 off-screen image, draws it
// scaled 3x into the window and flips: the floor of the editor's own frame.
#include "canvas_frame.h"

int main()
{
    return runBaseline(kCanvasFrame, Redraw::everyFrame);
}

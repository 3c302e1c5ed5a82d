// Baseline "bare": each frame clears the back buffer to one colour and flips.
#include "clear_frame.h"

int main()
{
    return runBaseline(kClearFrame, Redraw::everyFrame);
}

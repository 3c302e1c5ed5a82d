// How the 256 x 224 canvas is shown in the window: enlarged by a whole
// multiple only, so that every canvas pixel is a solid square of window
// pixels (pixel art stretched by a fraction blurs or turns uneven), centred.
// Free of the graphics library and the system.
#pragma once

struct PictureFit {
    int scale;  // window pixels per canvas pixel, each way
    int left;   // where the picture's top-left corner is in the window
    int top;
};

// The largest whole multiple of the canvas that fits in a window of the
// given size (at least 1, however small the window), centred in it.
PictureFit fitCanvas(int windowWidth, int windowHeight);

// The scale the window is made at on a display of `dotsPerInch`: the
// editor's 3x at 96 (the systems' 100 %), and at other settings the largest
// whole multiple that fits in the 768 x 672 window enlarged as the system
// enlarges everything else (at least 1). So it is never larger than the
// system would make it: 3x at 125 %, 4x at 150 %, 6x at 200 %.
int windowScaleFor(int dotsPerInch);

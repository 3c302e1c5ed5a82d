// The frame of the `canvas` and `tick` baselines: a 256 x 224 off-screen
// image cleared to one colour and drawn 3x into the window, then flipped.
#pragma once

#include "baseline_loop.h"

extern const BaselineFrame kCanvasFrame;

// The frame of the `bare` and `flip` baselines: the back buffer cleared to
// one colour and flipped, nothing drawn.
#pragma once

#include "baseline_loop.h"

extern const BaselineFrame kClearFrame;

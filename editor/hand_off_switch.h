// Whether a frame that changed the grid hands it to the working copy's
// writer. Always, in the editor as built for users (hand_off_switch_fixed.cpp).
// The bench's build (GORVANE_BENCH_SWITCHES=ON: hand_off_switch_bench.cpp)
// can switch it off for one run, so that what the hand-off costs a key's
// picture is measured on one binary, with the hand-off on and off in turn.
#pragma once

bool gridHandOffOn();

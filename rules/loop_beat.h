// What the event loop does about its timer, decided here, where a test can
// run it on a clock of its own: whether a tick or an event brings a frame,
// when the timer is started again after it slept, and when it is stopped.
// The loop only reads the events and the clock, passes them in with its
// beat's account and its pending input, and does what these say. A slip in
// these decisions shows only in timing (frames half a period late, a key two
// frames late), which no test of the running editor may assert. Free of the
// graphics library: times are the library's clock in seconds, passed in.
#pragma once

#include <cstdint>

#include "rules/frame_beat.h"
#include "rules/pending_input.h"

// A tick of the timer, counted at `countedAt`, the `count`th since the
// timer was made: a frame is due if it brings a beat not taken yet.
void takeLoopTick(BeatAccount& beat, PendingInput& input, double countedAt, std::int64_t count);

// Any other event, sent at `sentAt`, its flags recorded. One that may give a
// frame something to do, or a quit from outside (`quitFromOutside`), wakes a
// sleeping timer as of when it was sent.
void takeLoopEvent(BeatAccount& beat, PendingInput& input, int eventType, int keyCode,
                   bool quitFromOutside, double sentAt);

// What the clock says at `now`: a beat that has come which the timer can't
// bring is a frame due at once, as the timer's tick would be. True when the
// timer, woken, is to be started again now, so that its ticks fall on the
// beat.
bool followLoopBeat(BeatAccount& beat, PendingInput& input, double now);

// After a frame: true when the timer is to be stopped now, since the frame
// let it sleep (see timerMaySleep) and the loop can be woken without it
// (`sleepAllowed`: a quit from outside reaches it as an event). From then on
// only an event wakes it.
bool loopTimerSleeps(BeatAccount& beat, bool frameLetsTimerSleep, bool sleepAllowed);

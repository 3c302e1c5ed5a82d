#include "rules/loop_beat.h"

void takeLoopTick(BeatAccount& beat, PendingInput& input, double countedAt, std::int64_t count)
{
    if (takeTimerTick(beat, countedAt, count)) input.redrawPending = true;
}

void takeLoopEvent(BeatAccount& beat, PendingInput& input, int eventType, int keyCode,
                   bool quitFromOutside, double sentAt)
{
    if (eventMayMatter(eventType) || quitFromOutside) wakeOnEvent(beat, sentAt);
    recordEvent(input, eventType, keyCode);
}

// A beat the loop takes itself makes its frame at once: waiting for the
// restarted timer's first tick instead would show the key that woke it two
// frames late.
bool followLoopBeat(BeatAccount& beat, PendingInput& input, double now)
{
    const BeatDue due = takeDue(beat, now);
    if (due.tick) recordEvent(input, event_code::timer, 0);
    return due.startTimer;
}

bool loopTimerSleeps(BeatAccount& beat, bool frameLetsTimerSleep, bool sleepAllowed)
{
    if (!frameLetsTimerSleep || !sleepAllowed) return false;
    timerStopped(beat);
    return true;
}

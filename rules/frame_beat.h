// The frame beat: the timer's ticks fall every period on one grid counted
// from its first start. The timer sleeps while nothing can change; when it
// wakes, the ticks must come back on that same grid, so that a key acts at
// the next beat after it whether the timer slept or not. This keeps the
// loop's account of the beat: which beat a tick stands for, when the timer
// is started again, and which beats the loop must await itself because the
// restarted timer can't bring them yet. Free of the graphics library: times
// are the library's clock in seconds, passed in.
#pragma once

#include <cstdint>

// The library's timer thread, woken for a timer started again, counts the
// rest it last planned as already gone. With no timer running that rest is
// always this (its default), so a timer started at S ticks at
// S - kLibraryIdleRest + k periods, the first of them only after that rest.
constexpr double kLibraryIdleRest = 0.032768;

struct FrameBeat {
    double origin;  // beat 0: when the timer was first started
    double period;
};

// The last beat at or before `time`. A tick a hair before its beat (the
// clock read a moment apart from the timer's) still counts as that beat.
std::int64_t beatAt(const FrameBeat& beat, double time);

double beatTime(const FrameBeat& beat, std::int64_t number);

// The first beat after `time`.
std::int64_t beatAfter(const FrameBeat& beat, double time);

// How long before a beat the timer is started so that its ticks fall on
// the beats: two periods less the library's idle rest (0.57 ms at 60 Hz).
double restartLead(const FrameBeat& beat);

struct BeatAccount {
    FrameBeat beat;
    std::int64_t nextBeat;  // the first beat not taken yet
    bool timerAsleep;       // stopped until an event wakes it
    bool everStopped;       // after a restart the timer is held to the grid
    bool startPending;      // woken: the timer is started at startAt
    double startAt;
    // Beats before this one the restarted timer can't bring: the loop
    // awaits them itself. Later ones are the timer's; if one is later than
    // half a period the loop takes it itself.
    std::int64_t firstTimerBeat;
};

// The beat of a timer started at `timerStart`, and running.
BeatAccount startBeatAccount(double timerStart, double period);

// When the loop must look at the clock itself next: to start the timer, or
// to take a beat the timer can't bring. A very large value when only
// events can bring anything.
double nextOwnWakeUp(const BeatAccount& account);

// A tick of the timer, arriving at `time`, that was the `count`th since the
// timer was made. True if it brings a beat not taken yet; a tick of a beat
// already taken (the loop awaited it, or it was already on its way when the
// timer stopped) brings nothing. Until the timer first stops, its ticks are
// beats 1, 2, ..., and the grid is set by the earliest of them.
bool takeTimerTick(BeatAccount& account, double time, std::int64_t count);

struct BeatDue {
    bool startTimer;  // now is the moment to start the timer again
    bool tick;        // a beat has come that the loop takes itself
};

// What the clock says at `now`.
BeatDue takeDue(BeatAccount& account, double now);

// The frame let the timer sleep, and it was stopped.
void timerStopped(BeatAccount& account);

// An event arrived at `time`. If the timer sleeps, the beat resumes: the
// next beat after `time` comes on the grid, and the timer is started again
// at the moment that puts its own ticks on the grid too. True if it woke.
bool wakeOnEvent(BeatAccount& account, double time);

#include "rules/frame_beat.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr double kNever = 1e300;
// How early a tick may arrive and still count as its beat, in periods: far
// below any real lateness, far above the clocks' rounding.
constexpr double kEarlyTolerance = 0.03;
// How late a tick of the restarted timer may be before the loop takes the
// beat itself, in periods.
constexpr double kTimerGrace = 0.5;

// The beat the loop is waiting for, when it must look at the clock for it.
double ownBeatDeadline(const BeatKeeper& keeper)
{
    if (keeper.timerAsleep) return kNever;
    const double due = beatTime(keeper.beat, keeper.nextBeat);
    if (keeper.nextBeat < keeper.firstTimerBeat) return due;
    if (keeper.everStopped) return due + kTimerGrace * keeper.beat.period;
    return kNever;  // the timer as first started: its ticks are the beat
}

}  // namespace

std::int64_t beatAt(const FrameBeat& beat, double time)
{
    return static_cast<std::int64_t>(
        std::floor((time - beat.origin) / beat.period + kEarlyTolerance));
}

double beatTime(const FrameBeat& beat, std::int64_t number)
{
    return beat.origin + static_cast<double>(number) * beat.period;
}

std::int64_t beatAfter(const FrameBeat& beat, double time)
{
    std::int64_t number = beatAt(beat, time);
    while (beatTime(beat, number) <= time) ++number;
    return number;
}

double restartLead(const FrameBeat& beat)
{
    return 2 * beat.period - kLibraryIdleRest;
}

BeatKeeper keepBeat(double timerStart, double period)
{
    BeatKeeper keeper{};
    keeper.beat = {timerStart, period};
    keeper.nextBeat = 1;
    return keeper;
}

double nextOwnWakeUp(const BeatKeeper& keeper)
{
    const double start = keeper.startPending ? keeper.startAt : kNever;
    return std::min(start, ownBeatDeadline(keeper));
}

bool takeTimerTick(BeatKeeper& keeper, double time, std::int64_t count)
{
    if (!keeper.everStopped) {
        // Tick `count` belongs on beat `count`, late by whatever the
        // scheduler added; the earliest says best where the grid lies.
        keeper.beat.origin =
            std::min(keeper.beat.origin, time - static_cast<double>(count) * keeper.beat.period);
    }
    const std::int64_t number = beatAt(keeper.beat, time);
    if (number < keeper.nextBeat) return false;
    keeper.nextBeat = number + 1;
    return true;
}

BeatDue takeDue(BeatKeeper& keeper, double now)
{
    BeatDue due{false, false};
    if (keeper.startPending && now >= keeper.startAt) {
        keeper.startPending = false;
        due.startTimer = true;
    }
    if (now >= ownBeatDeadline(keeper)) {
        keeper.nextBeat = std::max(keeper.nextBeat, beatAt(keeper.beat, now)) + 1;
        due.tick = true;
    }
    return due;
}

void timerStopped(BeatKeeper& keeper)
{
    keeper.timerAsleep = true;
    keeper.everStopped = true;
    keeper.startPending = false;
}

bool wakeOnEvent(BeatKeeper& keeper, double time)
{
    if (!keeper.timerAsleep) return false;
    keeper.timerAsleep = false;
    keeper.nextBeat = beatAfter(keeper.beat, time);
    // The first beat the timer can be started for in time; it brings its
    // own ticks from the second beat after it.
    const double lead = restartLead(keeper.beat);
    const std::int64_t startBeat = beatAfter(keeper.beat, time + lead);
    keeper.startPending = true;
    keeper.startAt = std::max(time, beatTime(keeper.beat, startBeat) - lead);
    keeper.firstTimerBeat = startBeat + 2;
    return true;
}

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
double ownBeatDeadline(const BeatAccount& account)
{
    if (account.timerAsleep) return kNever;
    const double due = beatTime(account.beat, account.nextBeat);
    if (account.nextBeat < account.firstTimerBeat) return due;
    if (account.everStopped) return due + kTimerGrace * account.beat.period;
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

BeatAccount startBeatAccount(double timerStart, double period)
{
    BeatAccount account{};
    account.beat = {timerStart, period};
    account.nextBeat = 1;
    return account;
}

double nextOwnWakeUp(const BeatAccount& account)
{
    const double start = account.startPending ? account.startAt : kNever;
    return std::min(start, ownBeatDeadline(account));
}

bool takeTimerTick(BeatAccount& account, double time, std::int64_t count)
{
    if (!account.everStopped) {
        // Tick `count` belongs on beat `count`, late by whatever the
        // scheduler added; the earliest says best where the grid lies.
        account.beat.origin =
            std::min(account.beat.origin, time - static_cast<double>(count) * account.beat.period);
    }
    const std::int64_t number = beatAt(account.beat, time);
    if (number < account.nextBeat) return false;
    account.nextBeat = number + 1;
    return true;
}

BeatDue takeDue(BeatAccount& account, double now)
{
    BeatDue due{false, false};
    if (account.startPending && now >= account.startAt) {
        account.startPending = false;
        due.startTimer = true;
    }
    if (now >= ownBeatDeadline(account)) {
        account.nextBeat = std::max(account.nextBeat, beatAt(account.beat, now)) + 1;
        due.tick = true;
    }
    return due;
}

void timerStopped(BeatAccount& account)
{
    account.timerAsleep = true;
    account.everStopped = true;
    account.startPending = false;
}

bool wakeOnEvent(BeatAccount& account, double time)
{
    if (!account.timerAsleep) return false;
    account.timerAsleep = false;
    account.nextBeat = beatAfter(account.beat, time);
    // The first beat the timer can be started for in time; it brings its
    // own ticks from the second beat after it.
    const double lead = restartLead(account.beat);
    const std::int64_t startBeat = beatAfter(account.beat, time + lead);
    account.startPending = true;
    account.startAt = std::max(time, beatTime(account.beat, startBeat) - lead);
    account.firstTimerBeat = startBeat + 2;
    return true;
}

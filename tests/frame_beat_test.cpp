// The frame beat: the grid arithmetic, and the loop's account of the beat
// through a sleep, fed with ticks as the library's timer thread sends them.
#include "rules/frame_beat.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

namespace {

constexpr double kPeriod = 1.0 / 60.0;
constexpr double kOrigin = 100.0;  // the library's clock when the timer first started
constexpr FrameBeat kBeat{kOrigin, kPeriod};

double at(double beats)
{
    return kOrigin + beats * kPeriod;
}

struct GridCase {
    const char* name;
    double time;  // in periods after the origin
    std::int64_t beatAt;
    std::int64_t beatAfter;
};

const std::vector<GridCase> kGridCases = {
    {"the origin", 0.0, 0, 1},
    {"on a beat", 7.0, 7, 8},
    {"just after a beat", 7.001, 7, 8},
    {"half way", 7.5, 7, 8},
    {"a hair before a beat counts as that beat, which is still to come", 7.999, 8, 8},
    {"well before a beat", 7.9, 7, 8},
    {"before the origin", -0.5, -1, 0},
    {"hours on", 60.0 * 60 * 60 * 5 + 0.25, 60LL * 60 * 60 * 5, 60LL * 60 * 60 * 5 + 1},
};

// A tick as the loop sees it: where the timer counted it, and its count.
struct Tick {
    double counted;
    std::int64_t count;
};

// The ticks of a timer started at `start` while the library's timer thread
// waited for one (see its timernu.c): on waking it counts its idle rest as
// gone, rests that long, then sends every tick counted by then at once, then
// each on its own time. Returns the ticks counted up to `until`.
std::vector<Tick> libraryTicksAfterStart(double start, double until, std::int64_t firstCount)
{
    std::vector<Tick> ticks;
    const double countedFrom = start - kLibraryIdleRest;
    std::int64_t count = firstCount;
    for (int k = 1; countedFrom + k * kPeriod <= until; ++k) {
        ticks.push_back({countedFrom + k * kPeriod, count++});
    }
    return ticks;
}

// The loop's side, run on a clock: takes the loop's own wake-ups and the
// ticks as they come, and notes every beat taken and when.
struct LoopRun {
    BeatAccount account;
    std::vector<std::int64_t> beats;  // each beat taken, in order
    std::vector<double> takenAt;
    double timerStartedAt = -1;
};

void takeBeat(LoopRun& run, double now)
{
    run.beats.push_back(run.account.nextBeat - 1);
    run.takenAt.push_back(now);
}

// Runs the clock up to `until`, with the timer's ticks delivered as sent
// (after the library's rest for the first ones, when they are counted).
void runUntil(LoopRun& run, std::vector<Tick> ticks, double until)
{
    std::size_t next = 0;
    while (true) {
        const double ownWakeUp = nextOwnWakeUp(run.account);
        const double firstSent = run.timerStartedAt + kLibraryIdleRest;
        const double tickSent =
            next < ticks.size() ? std::max(ticks[next].counted, firstSent) : 1e300;
        const double now = std::min(ownWakeUp, tickSent);
        if (now > until) return;
        if (tickSent <= ownWakeUp) {
            if (takeTimerTick(run.account, ticks[next].counted, ticks[next].count)) {
                takeBeat(run, now);
            }
            ++next;
        }
        const BeatDue due = takeDue(run.account, now);
        if (due.startTimer) run.timerStartedAt = now;
        if (due.tick) takeBeat(run, now);
    }
}

// When the loop, woken, starts the timer again: found on a copy.
double timerStartAfterWaking(BeatAccount account)
{
    while (true) {
        const double now = nextOwnWakeUp(account);
        if (takeDue(account, now).startTimer) return now;
    }
}

// A account whose timer ran to beat 1 and then slept.
BeatAccount sleptAfterBeatOne()
{
    BeatAccount account = startBeatAccount(kOrigin, kPeriod);
    EXPECT_TRUE(takeTimerTick(account, at(1), 1));
    timerStopped(account);
    return account;
}

}  // namespace

TEST(FrameBeat, GridArithmetic)
{
    for (const GridCase& c : kGridCases) {
        EXPECT_EQ(beatAt(kBeat, at(c.time)), c.beatAt) << c.name;
        EXPECT_EQ(beatAfter(kBeat, at(c.time)), c.beatAfter) << c.name;
    }
    EXPECT_DOUBLE_EQ(beatTime(kBeat, 3), kOrigin + 3 * kPeriod);
    EXPECT_NEAR(restartLead(kBeat), 0.000565, 0.000001);
}

TEST(FrameBeat, TheFirstTicksAreTheBeatAndSetTheGrid)
{
    BeatAccount account =
        startBeatAccount(kOrigin + 0.0002, kPeriod);  // the clock read a moment late
    EXPECT_GT(nextOwnWakeUp(account), at(1e6)) << "a running timer needs no wake-up of the loop's";
    EXPECT_TRUE(takeTimerTick(account, at(1), 1));
    EXPECT_DOUBLE_EQ(account.beat.origin, kOrigin);
    EXPECT_FALSE(takeTimerTick(account, at(1), 1)) << "a beat is taken once";
    EXPECT_TRUE(takeTimerTick(account, at(2) + 0.004, 2)) << "a late tick is still its beat";
    EXPECT_TRUE(takeTimerTick(account, at(4), 4)) << "after a lost tick, the next is the beat";
    EXPECT_EQ(account.nextBeat, 5);
    EXPECT_FALSE(takeDue(account, at(4.9)).tick);
}

TEST(FrameBeat, AsleepNothingButAnEventWakesTheLoop)
{
    BeatAccount account = sleptAfterBeatOne();
    EXPECT_GT(nextOwnWakeUp(account), at(1e6));
    EXPECT_FALSE(takeTimerTick(account, at(1), 1)) << "a tick already on its way brings nothing";
    const BeatDue due = takeDue(account, at(500));
    EXPECT_FALSE(due.tick || due.startTimer);
    EXPECT_TRUE(wakeOnEvent(account, at(500.3)));
    EXPECT_FALSE(wakeOnEvent(account, at(500.4))) << "awake already";
    EXPECT_EQ(account.nextBeat, 501);
}

// Woken at every point of a period, the loop takes every beat from the one
// after the event on, each once, in order, each on its time: it awaits the
// first ones itself, and the restarted timer brings the rest, its ticks
// counted on the beats; the ticks it sends at once after its first rest
// bring nothing.
TEST(FrameBeat, AfterASleepEveryBeatComesOnTheGrid)
{
    for (const double into : {0.0, 0.01, 0.3, 0.5, 0.95, 0.9661, 0.97, 0.999}) {
        LoopRun run{sleptAfterBeatOne(), {}, {}, -1};
        const double event = at(40 + into);
        ASSERT_TRUE(wakeOnEvent(run.account, event));
        const double start = timerStartAfterWaking(run.account);
        EXPECT_GE(start, event) << into;
        EXPECT_NEAR(start - at(std::round((start - kOrigin) / kPeriod)), -restartLead(kBeat), 1e-9)
            << into << ": started the lead before a beat";
        runUntil(run, libraryTicksAfterStart(start, at(60), 2), at(60));
        ASSERT_EQ(run.timerStartedAt, start) << into;
        ASSERT_EQ(run.beats.size(), 20u) << into;
        for (std::size_t i = 0; i < run.beats.size(); ++i) {
            const std::int64_t beat = 41 + static_cast<std::int64_t>(i);
            EXPECT_EQ(run.beats[i], beat) << into;
            EXPECT_NEAR(run.takenAt[i], at(static_cast<double>(beat)), 1e-9)
                << into << ": beat " << beat << " off its time";
        }
        EXPECT_GE(nextOwnWakeUp(run.account), at(60.5))
            << into << ": the timer brings the beats, the loop only watches";
    }
}

TEST(FrameBeat, ATimerThatDoesNotComeIsReplacedByTheLoop)
{
    LoopRun run{sleptAfterBeatOne(), {}, {}, -1};
    wakeOnEvent(run.account, at(10.5));
    runUntil(run, {}, at(20));  // no tick at all from the restarted timer
    ASSERT_EQ(run.beats.size(), 9u);
    for (std::size_t i = 0; i < run.beats.size(); ++i) {
        EXPECT_EQ(run.beats[i], 11 + static_cast<std::int64_t>(i));
        const double lateness = run.takenAt[i] - at(static_cast<double>(run.beats[i]));
        EXPECT_GE(lateness, -1e-9);
        EXPECT_LE(lateness, kPeriod / 2 + 1e-9);
    }
}

TEST(FrameBeat, ALoopThatWasBusyTakesOneBeatForAllThatPassed)
{
    BeatAccount account = sleptAfterBeatOne();
    wakeOnEvent(account, at(1.5));
    const BeatDue due = takeDue(account, at(7.2));
    EXPECT_TRUE(due.tick);
    EXPECT_TRUE(due.startTimer);
    EXPECT_EQ(account.nextBeat, 8);
    EXPECT_FALSE(takeTimerTick(account, at(6), 9)) << "a beat passed over brings nothing";
}

TEST(FrameBeat, AsleepAgainBeforeTheTimerStartedItIsNotStarted)
{
    BeatAccount account = sleptAfterBeatOne();
    wakeOnEvent(account, at(5.99));  // too late to start it for beat 6: it starts for 7
    BeatDue due = takeDue(account, at(6));
    EXPECT_TRUE(due.tick);
    EXPECT_FALSE(due.startTimer);
    timerStopped(account);
    due = takeDue(account, at(7));
    EXPECT_FALSE(due.tick || due.startTimer);
}

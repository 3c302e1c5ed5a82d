// The event loop's decisions about its timer, run as the loop runs them on a
// clock of the test's own: keys pressed at chosen moments, the library's
// timer as it ticks once started (see frame_beat_test.cpp), and the frame
// rules deciding what each frame does and when the timer may sleep. What a
// user would feel only as timing is asserted here exactly: every key acts at
// the first beat after it, every frame falls on a beat, and a timer that
// slept is started again, however often it slept.
#include "rules/loop_beat.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "rules/frame_rules.h"

namespace {

constexpr double kPeriod = 1.0 / 60.0;
constexpr double kOrigin = 100.0;  // the library's clock when the timer first started
constexpr FrameBeat kBeat{kOrigin, kPeriod};
constexpr double kNever = 1e300;

double at(double beats)
{
    return kOrigin + beats * kPeriod;
}

// The library's timer: ticks every period, counted from its start less the
// rest its thread counts as gone when woken; the ticks counted during that
// rest are all sent when it ends. Its count runs on across stops.
struct LibraryTimer {
    bool running = true;
    double countedFrom = kOrigin;   // where its ticks are counted from
    double firstSent = kOrigin;     // none is sent before this
    std::int64_t ticksCounted = 0;  // since this start
    std::int64_t count = 0;         // since it was made
    int starts = 0;                 // after the first

    double nextCounted() const
    {
        return countedFrom + static_cast<double>(ticksCounted + 1) * kPeriod;
    }
    double nextSent() const { return running ? std::max(nextCounted(), firstSent) : kNever; }
    void start(double now)
    {
        running = true;
        countedFrom = now - kLibraryIdleRest;
        firstSent = now + kLibraryIdleRest;
        ticksCounted = 0;
        ++starts;
    }
};

struct Frame {
    double time;
    bool appliedKeys;
};

// The loop of runEventLoop, on the test's clock, with a key press (down,
// then up a tenth of a period later) at each of `presses`, in periods after
// the timer's first start, until `until`.
struct LoopRun {
    std::vector<Frame> frames;
    int wakes = 0;        // events that found the timer asleep
    int timerStarts = 0;  // after the first start
};

LoopRun runLoop(const std::vector<double>& presses, double until)
{
    struct KeyEvent {
        double time;
        int type;
    };
    std::vector<KeyEvent> events;
    for (const double press : presses) {
        events.push_back({at(press), event_code::keyDown});
        events.push_back({at(press + 0.1), event_code::keyUp});
    }
    std::sort(events.begin(), events.end(),
              [](const KeyEvent& a, const KeyEvent& b) { return a.time < b.time; });

    LoopRun run;
    LibraryTimer timer;
    BeatAccount beat = startBeatAccount(kOrigin, kPeriod);
    PendingInput input{};
    EditorState state{5, 7, false};
    LevelGrid grid{};
    initialiseGeometry(grid);
    ShownPicture shown = nothingShownYet(grid);
    std::size_t nextEvent = 0;
    while (true) {
        const double eventAt = nextEvent < events.size() ? events[nextEvent].time : kNever;
        const double tickAt = timer.nextSent();
        const double wakeUp = nextOwnWakeUp(beat);
        const double now = std::min({eventAt, tickAt, wakeUp});
        if (now > until) {
            run.timerStarts = timer.starts;
            return run;
        }
        if (tickAt == now) {
            ++timer.ticksCounted;
            takeLoopTick(beat, input, timer.nextCounted() - kPeriod, ++timer.count);
        } else if (eventAt == now) {
            if (beat.timerAsleep) ++run.wakes;
            takeLoopEvent(beat, input, events[nextEvent].type, key_code::right, false, now);
            ++nextEvent;
        }
        if (followLoopBeat(beat, input, now)) timer.start(now);
        const double laterEventAt = nextEvent < events.size() ? events[nextEvent].time : kNever;
        const bool queueEmpty = std::min(timer.nextSent(), laterEventAt) > now;
        if (!takeDueFrame(input, queueEmpty)) continue;
        const FrameOutcome frame = runFrameRules(input, state, grid, shown);
        run.frames.push_back({now, frame.appliedKeys});
        if (loopTimerSleeps(beat, timerMaySleep(frame.appliedKeys, frame.draws, input), true)) {
            timer.running = false;
        }
    }
}

std::vector<double> everyPeriod(double first, int count)
{
    std::vector<double> presses;
    for (int i = 0; i < count; ++i) presses.push_back(first + i);
    return presses;
}

struct LoopCase {
    const char* name;
    std::vector<double> presses;  // in periods after the timer's first start
};

const std::vector<LoopCase> kLoopCases = {
    {"a key while the timer first runs", {0.3}},
    {"a key after a sleep, on a beat", {40.0}},
    {"a key after a sleep, just after a beat", {40.01}},
    {"a key after a sleep, half way to the next", {40.5}},
    {"a key after a sleep, too late to start the timer for the next beat", {40.99}},
    {"three keys within a period after a sleep", {40.2, 40.5, 40.8}},
    {"a key every period for twenty after a sleep", everyPeriod(40.3, 20)},
    {"typing, a sleep, typing again",
     [] {
         std::vector<double> presses = everyPeriod(40.3, 10);
         for (const double press : everyPeriod(80.6, 10)) presses.push_back(press);
         for (const double press : everyPeriod(120.9, 10)) presses.push_back(press);
         return presses;
     }()},
};

}  // namespace

TEST(LoopBeat, EveryKeyActsAtTheNextBeatAndEveryFrameFallsOnABeat)
{
    for (const LoopCase& c : kLoopCases) {
        SCOPED_TRACE(c.name);
        const LoopRun run = runLoop(c.presses, at(c.presses.back() + 30));
        ASSERT_FALSE(run.frames.empty());
        for (const double press : c.presses) {
            const auto shows =
                std::find_if(run.frames.begin(), run.frames.end(),
                             [&](const Frame& f) { return f.time > at(press) && f.appliedKeys; });
            ASSERT_NE(shows, run.frames.end()) << "no frame applied the key at " << press;
            const double nextBeat = beatTime(kBeat, beatAfter(kBeat, at(press)));
            EXPECT_NEAR((shows->time - nextBeat) / kPeriod, 0.0, 1e-6)
                << "the key at " << press << " acted at " << (shows->time - kOrigin) / kPeriod;
        }
        double last = -1;
        for (const Frame& frame : run.frames) {
            const double beats = (frame.time - kOrigin) / kPeriod;
            EXPECT_NEAR(beats, std::round(beats), 1e-6) << "a frame off its beat";
            EXPECT_GT(std::round(beats), last) << "two frames on one beat";
            last = std::round(beats);
        }
    }
}

// Each wake starts the timer again, once: the beats it then brings are its
// own, not the loop's fallback half a period late.
TEST(LoopBeat, ATimerThatSleptIsStartedAgainOncePerWake)
{
    for (const LoopCase& c : kLoopCases) {
        SCOPED_TRACE(c.name);
        const LoopRun run = runLoop(c.presses, at(c.presses.back() + 30));
        EXPECT_EQ(run.timerStarts, run.wakes);
    }
}

// A frame that lets the timer sleep stops it only where a quit from outside
// can still wake the loop; asleep, a quit from outside wakes it as a key
// does, and an event that changes nothing leaves it asleep.
TEST(LoopBeat, TheTimerSleepsOnlyWhereAQuitFromOutsideWakesIt)
{
    struct SleepCase {
        const char* name;
        bool frameLetsTimerSleep, sleepAllowed, sleeps;
    };
    const SleepCase sleepCases[] = {
        {"the frame lets it, and a quit can wake the loop", true, true, true},
        {"the frame lets it, but a quit could not wake the loop", true, false, false},
        {"the frame has more to do", false, true, false},
        {"neither", false, false, false},
    };
    for (const SleepCase& c : sleepCases) {
        BeatAccount beat = startBeatAccount(kOrigin, kPeriod);
        EXPECT_EQ(loopTimerSleeps(beat, c.frameLetsTimerSleep, c.sleepAllowed), c.sleeps) << c.name;
        EXPECT_EQ(beat.timerAsleep, c.sleeps) << c.name;
    }

    // The event a quit from outside comes as is one of the library's user
    // events, which the rules know nothing else of.
    constexpr int kUserEvent = 1024;
    struct WakeCase {
        const char* name;
        int eventType;
        bool quitFromOutside, wakes;
    };
    const WakeCase wakeCases[] = {
        {"a key", event_code::keyDown, false, true},
        {"a quit from outside", kUserEvent, true, true},
        {"an event that changes nothing", kUserEvent, false, false},
    };
    for (const WakeCase& c : wakeCases) {
        BeatAccount beat = startBeatAccount(kOrigin, kPeriod);
        PendingInput input{};
        ASSERT_TRUE(loopTimerSleeps(beat, true, true));
        takeLoopEvent(beat, input, c.eventType, 0, c.quitFromOutside, at(40.5));
        EXPECT_EQ(!beat.timerAsleep, c.wakes) << c.name;
        EXPECT_EQ(beat.startPending, c.wakes) << c.name;
    }
}

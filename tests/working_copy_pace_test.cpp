// The working copy's pace, as a table: changes noted at given moments on a
// fake clock, and what the writer does and when, until the quit.
#include "rules/working_copy_pace.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <limits>
#include <string>
#include <vector>

namespace {

constexpr double kNever = std::numeric_limits<double>::infinity();

struct PaceCase {
    const char* name;
    std::vector<double> changes;  // when each change is noted
    double writeSeconds;          // how long each version takes the disk
    double quitAt;                // kNever: the writer is left waiting at the end
    // What the writer did: "wT" a version written at T (begun; the first,
    // a new file, has its name synced with it), "sT" the newest name synced
    // at T, "idle" waiting for a change with no time
    // set, "stop" the quit with everything on disk.
    const char* steps;
};

// Changes every `step` seconds from `first`, `count` of them.
std::vector<double> stream(double first, double step, int count)
{
    std::vector<double> times;
    for (int i = 0; i < count; ++i) times.push_back(first + step * i);
    return times;
}

std::string at(const char* kind, double time)
{
    char text[32];
    std::snprintf(text, sizeof text, "%s%.2f ", kind, time);
    return text;
}

// Runs the writer's plan against the fake clock: a change is noted at its
// moment, also while a version is being written.
std::string runPace(const PaceCase& c)
{
    WritingPace pace;
    std::string steps;
    double now = 0;
    std::size_t next = 0;
    const auto noteUpTo = [&](double time) {
        for (; next < c.changes.size() && c.changes[next] <= time; ++next) {
            changeNoted(pace, c.changes[next]);
        }
    };
    for (int guard = 0; guard < 1000; ++guard) {
        const double nextChange = next < c.changes.size() ? c.changes[next] : kNever;
        const WriterPlan plan = planWriting(pace, now);
        switch (plan.step) {
        case WriterStep::writeVersion: {
            // The first version is a new file, whose name is synced with it.
            const bool first = steps.find('w') == std::string::npos;
            steps += at("w", now);
            versionStarted(pace, now);
            now += c.writeSeconds;
            noteUpTo(now);
            versionFinished(pace, true, first);
            break;
        }
        case WriterStep::syncName:
            steps += at("s", now);
            nameSynced(pace);
            break;
        case WriterStep::waitUntil:
            if (plan.at <= now) return steps + "a wait for a moment gone ";
            now = std::min({plan.at, nextChange, c.quitAt});
            noteUpTo(now);
            if (now >= c.quitAt) pace.stopping = true;
            break;
        case WriterStep::waitForChange:
            if (nextChange == kNever && c.quitAt == kNever) return steps + "idle";
            now = std::min(nextChange, c.quitAt);
            noteUpTo(now);
            if (now >= c.quitAt) pace.stopping = true;
            break;
        case WriterStep::stop: return steps + "stop";
        }
    }
    return steps + "no end";
}

const std::vector<PaceCase> kPaceCases = {
    {"one change, after a quiet moment: written at once", {5.0}, 0, kNever, "w5.00 idle"},
    {"changes far apart: each written at once, its name synced a second after it",
     {0.0, 2.5, 6.0},
     0,
     kNever,
     "w0.00 w2.50 s3.50 w6.00 s7.00 idle"},
    {"20 a second for 2.5 s: the first at once, then the newest a second, the last within one",
     stream(0.01, 0.05, 50), 0, kNever, "w0.01 w1.01 w2.01 w3.01 s3.46 idle"},
    {"60 a second for 2 s", stream(0.0, 1.0 / 60, 120), 0, kNever, "w0.00 w1.00 w2.00 s2.98 idle"},
    {"a change a second: each written at once, each name synced by the next version",
     {0.0, 1.0, 2.0, 3.0},
     0,
     kNever,
     "w0.00 w1.00 w2.00 w3.00 s4.00 idle"},
    {"two changes within a second: the second waits for the first's second",
     {0.0, 0.3},
     0,
     kNever,
     "w0.00 w1.00 s1.30 idle"},
    {"a slow disk: the next version follows the last one at once", stream(0.0, 0.1, 30), 1.5,
     kNever, "w0.00 w1.50 w3.00 s4.50 idle"},
    {"the quit writes the waiting grid at once, and syncs its name",
     {0.0, 0.4},
     0,
     0.5,
     "w0.00 w0.50 s0.50 stop"},
    {"the quit syncs a name not yet synced", {0.0, 0.4}, 0, 1.2, "w0.00 w1.00 s1.20 stop"},
    {"the quit with everything on disk does nothing", {0.0}, 0, 3.0, "w0.00 stop"},
    {"no change: nothing written, ever", {}, 0, kNever, "idle"},
    {"no change, then the quit", {}, 0, 2.0, "stop"},
};

}  // namespace

TEST(WorkingCopyPace, WritesAtOnceThenASecondApartAndNothingWhileIdle)
{
    for (const PaceCase& c : kPaceCases) {
        EXPECT_EQ(runPace(c), c.steps) << c.name;
    }
}

// A version that fails leaves the last one written in place, synced or not:
// the writer syncs a name only where one is left to sync.
TEST(WorkingCopyPace, AFailedVersionLeavesTheNameAsItWas)
{
    struct FinishCase {
        const char* name;
        bool unsyncedBefore, written, renamedAndSynced;
        WriterStep next;  // once the changes have been quiet long enough
    };
    const FinishCase cases[] = {
        {"failed, the last name synced", false, false, false, WriterStep::waitForChange},
        {"failed, the last name not synced", true, false, false, WriterStep::syncName},
        {"written over the last, not synced", false, true, false, WriterStep::syncName},
        {"written as a new file, synced with it", true, true, true, WriterStep::waitForChange},
    };
    for (const FinishCase& c : cases) {
        WritingPace pace;
        pace.nameUnsynced = c.unsyncedBefore;
        changeNoted(pace, 10.0);
        versionStarted(pace, 10.0);
        versionFinished(pace, c.written, c.renamedAndSynced);
        EXPECT_EQ(planWriting(pace, 10.0 + 10 * kNameSyncQuiet).step, c.next) << c.name;
    }
}

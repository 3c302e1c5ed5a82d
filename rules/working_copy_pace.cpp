#include "rules/working_copy_pace.h"

#include <algorithm>

namespace {

// When the waiting grid may be written: at once after a quiet moment (or
// at the quit), else a whole interval after the last version began.
double versionDue(const WritingPace& pace, double now)
{
    if (pace.stopping || !pace.anyVersionStarted) return now;
    return std::max(now, pace.lastVersionStarted + kVersionInterval);
}

// When the newest name is synced: while a version waits, never (its own
// sync of the folder, before its rename, makes this name durable), else
// once the changes have been quiet long enough, or at the quit.
double nameSyncDue(const WritingPace& pace, double now)
{
    if (pace.stopping) return now;
    return std::max(now, pace.lastChangeNoted + kNameSyncQuiet);
}

}  // namespace

WriterPlan planWriting(const WritingPace& pace, double now)
{
    if (pace.versionWaiting) {
        const double due = versionDue(pace, now);
        if (due <= now) return {WriterStep::writeVersion};
        return {WriterStep::waitUntil, due};
    }
    if (pace.nameUnsynced) {
        const double due = nameSyncDue(pace, now);
        if (due <= now) return {WriterStep::syncName};
        return {WriterStep::waitUntil, due};
    }
    return {pace.stopping ? WriterStep::stop : WriterStep::waitForChange};
}

void changeNoted(WritingPace& pace, double now)
{
    pace.versionWaiting = true;
    pace.lastChangeNoted = now;
}

void versionStarted(WritingPace& pace, double now)
{
    pace.versionWaiting = false;
    pace.anyVersionStarted = true;
    pace.lastVersionStarted = now;
}

// A failed version leaves the name as it was: the last version written
// stays in place, synced or not.
void versionFinished(WritingPace& pace, bool written, bool nameSynced)
{
    if (written) pace.nameUnsynced = !nameSynced;
}

void nameSynced(WritingPace& pace)
{
    pace.nameUnsynced = false;
}

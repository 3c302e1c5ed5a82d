/*
 * Drops root before the step runs: the group goes first, since after setuid the process may no
 * longer change it.
 */
#include "unprivileged.h"

#include <unistd.h>

#include "child_step.h"

bool runAsUnprivileged(const std::function<bool()>& step)
{
    return runInChildProcess(
        step, [] { return geteuid() != 0 || (setgid(kNobody) == 0 && setuid(kNobody) == 0); });
}

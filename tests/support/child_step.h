// A piece of a test run in a child process, for what the test's own process
// must not do or become: another user, a process whose system calls are
// refused, one in a mount namespace of its own.
#pragma once

#include <functional>

// Runs `step` in a child process once `arrange` (if given) has made the
// child what the step needs, and returns what `step` returned. A child
// whose arranging failed, or that ended any other way than by returning
// from `step`, fails the test. With `patienceSeconds`, an alarm ends a
// child that hangs, which fails the test too.
bool runInChildProcess(const std::function<bool()>& step,
                       const std::function<bool()>& arrange = nullptr,
                       unsigned patienceSeconds = 0);

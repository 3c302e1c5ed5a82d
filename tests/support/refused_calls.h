// Runs a piece of a test in a child process where the kernel refuses some
// system calls with a chosen error, as a file system or a policy might: a
// seccomp filter, so the code under test meets the real error from the real
// call. Linux on x86-64 only.
#pragma once

#include <functional>
#include <initializer_list>

// False where the filter can't be set up here (another architecture).
bool canRefuseCalls();

// Runs `step` in a child in which every call in `calls` (numbers as in
// <sys/syscall.h>) fails with `error`; returns what `step` returned.
bool runWithCallsRefused(std::initializer_list<long> calls, int error,
                         const std::function<bool()>& step);

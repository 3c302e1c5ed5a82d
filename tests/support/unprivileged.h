// Runs a piece of a test without root's right to write any file, so that
// file and folder modes bar it as they bar a user.
#pragma once

#include <sys/types.h>

#include <functional>

constexpr uid_t kNobody = 65534;

// Runs `step` in a child process as the user nobody (when the test runs as
// root) and returns what it returned.
bool runAsUnprivileged(const std::function<bool()>& step);

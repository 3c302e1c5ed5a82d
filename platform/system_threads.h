// Threads as the system counts them against the user's limit, for holding
// room for the graphics library's threads (process/thread_room.cpp): a
// thread's number, and a wait until the system no longer counts ended
// threads.
#pragma once

#include <vector>

namespace sys {

// The calling thread's number, as the system counts it; unique among the
// threads that run.
long systemThreadNumber();

// Returns once the system no longer counts the ended threads of these
// numbers (or after a long while, in case it never says).
void waitUntilThreadsAreGone(const std::vector<long>& numbers);

}  // namespace sys

// A saving process killed at random moments, many times over: what both the
// Linux and the Windows fault tests run against their own save loop.
#pragma once

#include <chrono>
#include <string>
#include <vector>

// The temporary files of a save of `levelName` in `folder`.
int temporaryFilesIn(const std::string& folder, const std::string& levelName);

// Starts `command` (which says "saving" on its standard output, then saves
// `levelA` and `levelB` in turn to `path` until it is killed) `rounds` times
// and kills it after a random wait of up to `longestWait` steps of `step`
// from when it says so. After every kill the file must be one of the
// two whole levels and at most one temporary file may be left; a failure is
// reported as the test's own. The kills must have fallen both between saves
// and inside them: each level must have been seen, and some kills must have
// left a save's temporary file behind, or the rounds proved nothing.
void killSavesAtRandom(const std::vector<std::string>& command, const std::string& path,
                       const std::string& levelA, const std::string& levelB, int rounds,
                       std::chrono::microseconds step, int longestWait);

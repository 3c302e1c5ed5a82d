// A Wine session whose server stops each file lock it is asked for until
// the test has done what it wants done meanwhile: a Wine prefix of its own
// (a copy of $WINEPREFIX), its Wine server started under a seccomp filter
// that hands the test every fcntl(F_SETLK) call the server makes, which is
// how Wine takes a Windows byte-range lock on the Unix side. So a test can
// act in the moment between a save's opening of a lock file and its lock,
// which no timing reaches. Linux on x86-64 only.
#pragma once

#include <sys/types.h>

#include <atomic>
#include <functional>
#include <string>
#include <thread>

#include "temp_folder.h"

class PausedLocks {
public:
    // Starts the server. `made` says whether it runs.
    PausedLocks();
    ~PausedLocks();
    PausedLocks(const PausedLocks&) = delete;
    PausedLocks& operator=(const PausedLocks&) = delete;

    // The first lock asked for on a file of the name `fileName` waits until
    // `meanwhile` has run, then is taken as asked; every other lock goes on
    // at once.
    void pauseFirstLockOn(const std::string& fileName, std::function<void()> meanwhile);
    // Whether that lock has been asked for and let go on.
    bool paused() const { return pausedOnce.load(); }

    TempFolder folder;
    std::string prefix = folder.file("wine-prefix");
    bool made = false;

private:
    bool waitForTheServer() const;
    void answer();

    pid_t server = -1;
    int listener = -1;
    std::string pausedName;
    std::function<void()> pausedStep;
    std::atomic<bool> armed{false};
    std::atomic<bool> pausedOnce{false};
    std::atomic<bool> stopping{false};
    std::thread answering;
};

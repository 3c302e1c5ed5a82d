// An X server of one test's own, which the test may end under the editor.
// While it runs, $DISPLAY names it, so the X helpers and the editor use it.
#pragma once

#include <sys/types.h>

#include <string>

struct OwnXServer {
    pid_t pid = -1;
    std::string previousDisplay;
    OwnXServer();  // on failure pid stays -1 and $DISPLAY is unchanged
    ~OwnXServer();
    OwnXServer(const OwnXServer&) = delete;
    OwnXServer& operator=(const OwnXServer&) = delete;
    void stop();  // ends the server at once, as a crash or a logout would
};

// How the end-to-end tests ask running editors to quit from outside, as a
// log-out does: SIGTERM to each on Linux; under Wine the log-off itself,
// which Windows tells every program's windows of (the Windows editor, a
// program of the Windows subsystem started by Wine from outside any
// console, has no console to take a Ctrl+C from: that is tested through a
// console in editor_wine_test.cpp).
#pragma once

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>

#include "editor_session.h"

#ifndef WINE_RUN
#define WINE_RUN ""
#define WINDOWS_TEST_TOOLS ""
#endif

// Runs the Windows helper that sends the editors a request to end, as
// Windows does: "session" (log-off). Its exit status. In the Wine prefix
// `prefix` (another session's), if given. What it and Wine wrote goes to
// `output`, if given, to say why it failed.
inline int sendWindowsEvent(const std::string& event, const std::string& prefix = "",
                            std::string* output = nullptr)
{
    char logName[] = "/tmp/gorvane-windows-event.XXXXXX";
    const int log = mkstemp(logName);
    if (log >= 0) close(log);
    const std::string session = prefix.empty() ? "" : "WINEPREFIX='" + prefix + "' ";
    const std::string command = session + "'" + WINE_RUN + "' '" + WINDOWS_TEST_TOOLS +
                                "/send_windows_event.exe' " + event + " >'" +
                                (log >= 0 ? logName : "/dev/null") + "' 2>&1";
    const int status = std::system(command.c_str());
    if (log >= 0) {
        std::ifstream written(logName, std::ios::binary);
        std::ostringstream text;
        text << written.rdbuf();
        if (output != nullptr) *output = text.str();
        std::remove(logName);
    }
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// Asks every editor of `runs` to quit, all at once.
template <std::size_t count>
void quitFromOutside(EditorRun (&runs)[count])
{
    if (kUnderWine) {
        std::string output;
        EXPECT_EQ(sendWindowsEvent("session", "", &output), 0)
            << "the log-off reached no editor: " << output;
        return;
    }
    for (EditorRun& run : runs) kill(run.pid, SIGTERM);
}

inline void quitFromOutside(EditorRun& run)
{
    EditorRun runs[1] = {run};
    quitFromOutside(runs);
}

/*
 * Forks, runs the arranging and the step in the child, and turns its exit status into the step's
 * result.
 */
#include "child_step.h"

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

// The child's status when its arranging failed: neither of the step's.
constexpr int kNotArranged = 3;

}  // namespace

bool runInChildProcess(const std::function<bool()>& step, const std::function<bool()>& arrange,
                       unsigned patienceSeconds)
{
    const pid_t child = fork();
    if (child == 0) {
        if (patienceSeconds > 0) alarm(patienceSeconds);
        // _exit skips the exit handlers and stdio buffers copied from the parent.
        if (arrange && !arrange()) _exit(kNotArranged);
        _exit(step() ? 0 : 1);
    }
    int status = 0;
    if (child < 0 || waitpid(child, &status, 0) != child) {
        ADD_FAILURE() << "no child process for the step";
        return false;
    }
    // Status 1 is a step that returned false; 3, or death by SIGALRM, fails the test.
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) <= 1) << "child status " << status;
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

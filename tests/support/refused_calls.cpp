/*
 * Runs a step in a child process with chosen system calls made to fail. A seccomp filter can't be
 * taken off a process again, so the step and the function that installs the filter are both handed
 * to runInChildProcess().
 */
#include "refused_calls.h"

#include <gtest/gtest.h>
#include <linux/audit.h>
#include <linux/filter.h>
#include <linux/seccomp.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstddef>
#include <vector>

#include "child_step.h"

bool canRefuseCalls()
{
#if defined(__x86_64__)
    return true;
#else
    return false;
#endif
}

namespace {

bool refuseCalls(std::initializer_list<long> calls, int error)
{
#if defined(__x86_64__)
    std::vector<sock_filter> program = {
        BPF_STMT(BPF_LD | BPF_W | BPF_ABS, offsetof(seccomp_data, arch)),
        BPF_JUMP(BPF_JMP | BPF_JEQ | BPF_K, AUDIT_ARCH_X86_64, 1, 0),
        BPF_STMT(BPF_RET | BPF_K, SECCOMP_RET_ALLOW),
        BPF_STMT(BPF_LD | BPF_W | BPF_ABS, offsetof(seccomp_data, nr)),
    };
    for (const long call : calls) {
        // A match falls into the refusal that follows; otherwise it is skipped and the next pair
        // is tried. Two calls give 4 + 2 * 2 + 1 = 9 instructions.
        program.push_back(BPF_JUMP(BPF_JMP | BPF_JEQ | BPF_K, static_cast<unsigned>(call), 0, 1));
        // The low 16 bits carry the errno the caller sees; the call itself isn't carried out.
        program.push_back(
            BPF_STMT(BPF_RET | BPF_K, SECCOMP_RET_ERRNO | (static_cast<unsigned>(error) & 0xFFFF)));
    }
    program.push_back(BPF_STMT(BPF_RET | BPF_K, SECCOMP_RET_ALLOW));
    // Points into the vector, so it is made after the last push_back, which could move the data.
    const sock_fprog filter = {static_cast<unsigned short>(program.size()), program.data()};
    return prctl(PR_SET_NO_NEW_PRIVS, 1, 0, 0, 0) == 0 &&
           prctl(PR_SET_SECCOMP, SECCOMP_MODE_FILTER, &filter) == 0;
#else
    (void)calls;
    (void)error;
    return false;
#endif
}

}  // namespace

bool runWithCallsRefused(std::initializer_list<long> calls, int error,
                         const std::function<bool()>& step)
{
    return runInChildProcess(step, [&] { return refuseCalls(calls, error); });
}

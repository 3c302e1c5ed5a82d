// The start of the process on POSIX systems, in a real child process: each
// standard stream it was started without is taken by the null device, the
// right way round, before anything else can get its number.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include "child_step.h"
#include "platform/process_start.h"

namespace {

// True if `descriptor` is the null device, open for `access` only.
bool isNullDevice(int descriptor, int access)
{
    struct stat opened;
    struct stat null;
    const int flags = fcntl(descriptor, F_GETFL);
    return flags != -1 && (flags & O_ACCMODE) == access && fstat(descriptor, &opened) == 0 &&
           stat("/dev/null", &null) == 0 && S_ISCHR(opened.st_mode) &&
           opened.st_rdev == null.st_rdev;
}

struct ClosedStreamsCase {
    const char* name;
    bool closed[3];  // standard input, output, error
};

}  // namespace

TEST(PlatformProcessStart, EachClosedStandardStreamIsTheNullDevice)
{
    const ClosedStreamsCase cases[] = {
        {"all three", {true, true, true}},
        {"standard error alone", {false, false, true}},
        {"standard input alone", {true, false, false}},
    };
    for (const ClosedStreamsCase& c : cases) {
        EXPECT_TRUE(runInChildProcess([&] {
            for (int descriptor = 0; descriptor < 3; ++descriptor) {
                if (c.closed[descriptor]) close(descriptor);
            }
            sys::openClosedStandardStreams();
            const int access[3] = {O_RDONLY, O_WRONLY, O_WRONLY};
            for (int descriptor = 0; descriptor < 3; ++descriptor) {
                if (c.closed[descriptor] && !isNullDevice(descriptor, access[descriptor])) {
                    return false;
                }
            }
            return true;
        })) << c.name;
    }
}

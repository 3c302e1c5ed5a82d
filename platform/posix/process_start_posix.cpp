// The start of the process on POSIX systems: the arguments as they are,
// the standard streams made safe, refused writes made to fail.
#include <fcntl.h>
#include <signal.h>
#include <unistd.h>

#include "platform/process_start.h"

namespace sys {

// A POSIX argument is the bytes the file system takes as a name: kept as is.
std::vector<std::string> programArguments(int argc, char** argv)
{
    return std::vector<std::string>(argv + (argc > 0 ? 1 : 0), argv + argc);
}

// A descriptor the editor was started without (`2>&-`) is the first one the
// next open() returns: the level file, or the connection to the X server,
// would become standard error, and a message written there would go into
// the file or break the connection. Each closed one is taken by the null
// device before anything else is opened.
void openClosedStandardStreams()
{
    for (int descriptor = STDIN_FILENO; descriptor <= STDERR_FILENO; ++descriptor) {
        if (fcntl(descriptor, F_GETFD) != -1) continue;
        // Those below it are open by now, so open() returns this one.
        open("/dev/null", descriptor == STDIN_FILENO ? O_RDONLY : O_WRONLY);
    }
}

// POSIX ends a process by default when it writes to a pipe whose reader has
// gone (SIGPIPE: standard error piped into a program that has ended) or
// past its file-size limit (SIGXFSZ: `ulimit -f`). Ignored, each such write
// fails with EPIPE or EFBIG instead, so a save that hits the limit fails like
// one on a full disk and keeps the work in a recovery copy, and a message
// that can't be written is lost without ending the editor. Only the editor
// itself is affected: it starts no other program.
void letRefusedWritesFail()
{
    signal(SIGPIPE, SIG_IGN);
    signal(SIGXFSZ, SIG_IGN);
}

}  // namespace sys

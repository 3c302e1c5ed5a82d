// POSIX ends a process by default when it writes to a pipe whose reader has
// gone (SIGPIPE: standard error piped into a program that has ended) or
// past its file-size limit (SIGXFSZ: `ulimit -f`). Ignored, each such write
// fails with EPIPE or EFBIG instead, so a save that hits the limit fails like
// one on a full disk and keeps the work in a recovery copy, and a message
// that can't be written is lost without ending the editor. Only the editor
// itself is affected: it starts no other program.
#include <signal.h>

#include "editor/write_failures.h"

void letRefusedWritesFail()
{
    signal(SIGPIPE, SIG_IGN);
    signal(SIGXFSZ, SIG_IGN);
}

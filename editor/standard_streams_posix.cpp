// A descriptor the editor was started without (`2>&-`) is the first one the
// next open() returns: the level file, or the connection to the X server,
// would become standard error, and a message written there would go into
// the file or break the connection. Each closed one is taken by the null
// device before anything else is opened.
#include <fcntl.h>
#include <unistd.h>

#include "editor/standard_streams.h"

void openClosedStandardStreams()
{
    for (int descriptor = STDIN_FILENO; descriptor <= STDERR_FILENO; ++descriptor) {
        if (fcntl(descriptor, F_GETFD) != -1) continue;
        // Those below it are open by now, so open() returns this one.
        open("/dev/null", descriptor == STDIN_FILENO ? O_RDONLY : O_WRONLY);
    }
}

// A terminal takes the UTF-8 bytes as they are.
bool sayOnConsole(const std::string&)
{
    return false;
}

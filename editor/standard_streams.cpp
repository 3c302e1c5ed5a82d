#include "editor/standard_streams.h"

#include <cstdio>

void sayOnStandardError(const std::string& text)
{
    std::fflush(stderr);  // what the stream holds goes first
    if (sayOnConsole(text)) return;
    std::fputs((text + "\n").c_str(), stderr);
    std::fflush(stderr);
    // A failed write leaves its mark on the stream; the next message tries
    // again, in case the stream works again by then.
    std::clearerr(stderr);
}

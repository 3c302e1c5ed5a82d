#include "process/standard_streams.h"

#include <cstdio>

#include "platform/console.h"

void sayOnStandardError(const std::string& text)
{
    std::fflush(stderr);  // what the stream holds goes first
    if (sys::sayOnConsole(text)) return;
    // Two writes, so that saying needs no memory: it may have run out.
    std::fputs(text.c_str(), stderr);
    std::fputc('\n', stderr);
    std::fflush(stderr);
    // A failed write leaves its mark on the stream; the next message tries
    // again, in case the stream works again by then.
    std::clearerr(stderr);
}

// The platform's handles, as Windows' own: a HANDLE travels up the layers
// as an opaque SystemHandle and comes back as it went.
#pragma once

#include <windows.h>

#include "platform/files.h"

inline HANDLE handleOf(SystemHandle handle)
{
    return reinterpret_cast<HANDLE>(handle);
}

inline SystemHandle systemHandle(HANDLE handle)
{
    return reinterpret_cast<SystemHandle>(handle);
}

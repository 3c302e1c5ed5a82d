# Cross-building for 64-bit Windows with Debian's mingw-w64. The -posix
# compilers are the ones whose runtime has std::thread and std::mutex.
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)
set(GORVANE_MINGW_TRIPLE x86_64-w64-mingw32)

set(CMAKE_C_COMPILER ${GORVANE_MINGW_TRIPLE}-gcc-posix)
set(CMAKE_CXX_COMPILER ${GORVANE_MINGW_TRIPLE}-g++-posix)
set(CMAKE_RC_COMPILER ${GORVANE_MINGW_TRIPLE}-windres)

# Libraries and headers come from the mingw-w64 tree and from the prefixes
# given in CMAKE_PREFIX_PATH (the cross-built Allegro); programs from the host.
set(CMAKE_FIND_ROOT_PATH /usr/${GORVANE_MINGW_TRIPLE} ${CMAKE_PREFIX_PATH})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

#!/usr/bin/env bash
# Runs a Windows program under Wine: WINE_RUN PROGRAM.exe [ARGUMENTS...].
# Used by ctest for the Windows build and by the tests that start the
# Windows editor; the program's exit status is this script's. The Wine
# prefix is $WINEPREFIX (./test.sh makes a fresh one).
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
. "$root/tools/wine.sh"
wine_environment
# A test that reads Wine's own trace of some of its channels names them in
# GORVANE_WINE_DEBUG, as WINEDEBUG takes them; the trace goes to standard
# error.
if [ -n "${GORVANE_WINE_DEBUG:-}" ]; then export WINEDEBUG=$GORVANE_WINE_DEBUG; fi
# Wine turns the command line and file names into UTF-16 by the locale.
export LC_ALL=C.UTF-8
exec wine "$@"

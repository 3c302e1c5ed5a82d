#!/usr/bin/env bash
# Runs a Windows program under Wine: WINE_RUN PROGRAM.exe [ARGUMENTS...].
# Used by ctest for the Windows build and by the tests that start the
# Windows editor; the program's exit status is this script's. The Wine
# prefix is $WINEPREFIX (./test.sh makes a fresh one).
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
. "$root/tools/wine.sh"
wine_environment
# Wine turns the command line and file names into UTF-16 by the locale.
export LC_ALL=C.UTF-8
exec wine "$@"

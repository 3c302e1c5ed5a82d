/*
 * Sends one fixed text to a place where the user can see it. A message box comes first, when
 * standard output leads nowhere, then the console, then plain standard output; whichever takes the
 * text ends the call.
 */
#include "process/usage.h"

#include <cstdio>

#include "platform/console.h"
#include "platform/message_box.h"

namespace {

// Nothing ties this text to the key rules in applyPendingInput, so a change to what a key does
// must be repeated here by hand.
constexpr const char* kUsage =
    "Usage: gorvane-editor [LEVEL]\n"
    "       gorvane-editor -- LEVEL    (a LEVEL whose name starts with -)\n"
    "       gorvane-editor --help | -h\n"
    "\n"
    "Edits the level file LEVEL and saves it there on quit; a LEVEL where no\n"
    "file is yet starts a new level. Without LEVEL a blank level is written to\n"
    "levels/newLevel.lvl at once and edited there. Run it from the folder that\n"
    "holds sprites/ and levels/. Arguments after LEVEL are ignored.\n"
    "\n"
    "Keys (the cursor is white in move mode, red in edit mode):\n"
    "  Enter          switch between move mode and edit mode\n"
    "  arrow keys     move mode: move the cursor\n"
    "  Left, Right    edit mode: change the type of the cell under the cursor\n"
    "  Escape         quit and save, when released (closing the window too)\n"
    "\n"
    "Exit status:\n"
    "  0    quit, and the level was saved\n"
    "  1    quit, but the level could not be saved where it belongs: the\n"
    "       message names the recovery copy that holds it\n"
    "  255  could not start, the level could not be read, or a quit came while\n"
    "       it was read; nothing saved\n";

}  // namespace

void printUsage()
{
    // Started with no console (from Explorer, a shortcut), the usage would
    // be shown nowhere: a box shows it.
    if (sys::standardOutputGoesNowhere()) {
        sys::showSystemMessageBox(kUsage);
        return;
    }
    // A false result falls through to the plain stream below.
    if (sys::printOnConsole(kUsage)) return;
    std::fputs(kUsage, stdout);
    // Flushed at once, since a pipe or a file may leave the text waiting in the C library's
    // buffer.
    std::fflush(stdout);
}

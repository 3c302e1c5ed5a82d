// What happens when the editor's display goes away under it (the X server
// ended, the window's client killed, a remote session dropped): the level is
// saved and the editor ends at once, instead of hanging in the library's
// shutdown. One file for each system.
#pragma once

// Starts watching; called before the window is made.
void watchForLostDisplay();

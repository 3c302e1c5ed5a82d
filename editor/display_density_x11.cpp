// X desktops show an X program's window pixel for pixel and enlarge none
// (a desktop that does, does it behind the program's back): the window is
// made as at 100 %.
#include "editor/display_density.h"

int displayDotsPerInch()
{
    return 96;
}

// X desktops show an X program's window pixel for pixel and enlarge none
// (a desktop that does, does it behind the program's back): the window is
// made as at 100 %.
#include "platform/display_density.h"

namespace sys {

int displayDotsPerInch()
{
    return 96;
}

}  // namespace sys

// A new system gives: the dots per inch its settings ask its programs to
// draw at, for the primary display (Windows: GetDeviceCaps LOGPIXELSX;
// macOS: the screen's backing scale factor times 96). Until then the window
// is made as at 100 %.
#include "platform/display_density.h"

namespace sys {

int displayDotsPerInch()
{
    return 96;
}

}  // namespace sys

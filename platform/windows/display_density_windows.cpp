// Windows' setting for the primary display (its "scale", 125 % = 120 dots
// per inch). The program declares itself aware of it in its manifest, so
// Windows tells the real setting and leaves the window's pixels alone,
// instead of stretching a 100 % window blurry.
#include <windows.h>

#include "platform/display_density.h"

namespace sys {

int displayDotsPerInch()
{
    constexpr int kAt100Percent = 96;
    HDC screen = GetDC(nullptr);
    if (screen == nullptr) return kAt100Percent;
    const int dotsPerInch = GetDeviceCaps(screen, LOGPIXELSX);
    ReleaseDC(nullptr, screen);
    return dotsPerInch > 0 ? dotsPerInch : kAt100Percent;
}

}  // namespace sys

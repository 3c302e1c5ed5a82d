// How densely the display shows pixels, as the system sets it for its
// programs (96 dots per inch is 100 %): the window is made at the matching
// whole multiple of the canvas. Needs the graphics library started.
#pragma once

namespace sys {

int displayDotsPerInch();

}  // namespace sys

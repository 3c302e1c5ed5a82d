/*
 * Works out whole-number scales with integer division, which rounds down, and never goes below 1.
 */
#include "rules/picture_fit.h"

#include <algorithm>

#include "level/level_grid.h"

namespace {

constexpr int kScaleAt100Percent = 3;
constexpr int kDotsPerInchAt100Percent = 96;

}  // namespace

PictureFit fitCanvas(int windowWidth, int windowHeight)
{
    const int scale =
        std::max(1, std::min(windowWidth / kPlayfieldWidth, windowHeight / kPlayfieldHeight));
    // A 1000 x 700 window gets scale 3, left 116 and top 14.
    return {scale, (windowWidth - kPlayfieldWidth * scale) / 2,
            (windowHeight - kPlayfieldHeight * scale) / 2};
}

int windowScaleFor(int dotsPerInch)
{
    // Multiplying first matters: 3 * 144 / 96 is 4, but 144 / 96 first would give 3.
    return std::max(1, kScaleAt100Percent * dotsPerInch / kDotsPerInchAt100Percent);
}

// The canvas shown at whole multiples only, centred, and the window's scale
// for each display setting, as tables.
#include "rules/picture_fit.h"

#include <gtest/gtest.h>

namespace {

struct FitCase {
    int width, height;
    PictureFit fit;
};

TEST(PictureFit, TheLargestWholeMultipleThatFitsIsCentred)
{
    const FitCase cases[] = {
        {768, 672, {3, 0, 0}},    // the window at 100 %: exactly as always
        {1536, 1344, {6, 0, 0}},  // at 200 %
        {960, 840, {3, 96, 84}},  // 125 % of 768 x 672: 3x, a border around it
        {1024, 896, {4, 0, 0}},
        {1023, 896, {3, 127, 112}},  // one pixel short of 4x
        {1600, 700, {3, 416, 14}},   // the height decides
        {800, 2000, {3, 16, 664}},   // the width decides
        {256, 224, {1, 0, 0}},
        {100, 50, {1, -78, -87}},  // smaller than the canvas: 1x, still centred
        {769, 673, {3, 0, 0}},     // an odd pixel left over goes right and down
    };
    for (const FitCase& c : cases) {
        const PictureFit fit = fitCanvas(c.width, c.height);
        EXPECT_EQ(fit.scale, c.fit.scale) << c.width << " x " << c.height;
        EXPECT_EQ(fit.left, c.fit.left) << c.width << " x " << c.height;
        EXPECT_EQ(fit.top, c.fit.top) << c.width << " x " << c.height;
    }
}

struct ScaleCase {
    int dotsPerInch;
    int scale;
};

TEST(PictureFit, TheWindowsScaleNeverExceedsTheSystemsEnlargement)
{
    const ScaleCase cases[] = {
        {96, 3},                    // 100 %
        {120, 3},                   // 125 %: 3.75 would be 960 x 840; 4x would be larger still
        {144, 4},                   // 150 %
        {168, 5},                   // 175 %
        {192, 6},                   // 200 %
        {288, 9},                   // 300 %
        {72, 2},  {31, 1}, {0, 1},  // a display that says nothing useful
    };
    for (const ScaleCase& c : cases) {
        EXPECT_EQ(windowScaleFor(c.dotsPerInch), c.scale) << c.dotsPerInch;
    }
}

}  // namespace

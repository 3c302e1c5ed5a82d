/*
 * Looks up single colours in a captured picture and compares two pictures pixel by pixel through
 * that lookup.
 */
#include "window_image.h"

#include <sstream>

std::ostream& operator<<(std::ostream& out, const Rgb& colour)
{
    return out << "(" << colour.red << ", " << colour.green << ", " << colour.blue << ")";
}

Rgb WindowImage::at(int x, int y) const
{
    // An image of width 0 ends here for every position, so its empty `pixels` is never indexed.
    if (x < 0 || y < 0 || x >= width || y >= height) return {-1, -1, -1};  // not captured
    // In an image 10 wide, (3, 2) is pixel 23.
    const std::uint32_t pixel = pixels[static_cast<std::size_t>(y * width + x)];
    return {static_cast<int>((pixel >> 16) & 0xFF), static_cast<int>((pixel >> 8) & 0xFF),
            static_cast<int>(pixel & 0xFF)};
}

int differingPixels(const WindowImage& a, const WindowImage& b, std::string* first)
{
    // Two empty images pass this and give 0.
    if (a.width != b.width || a.height != b.height) return -1;
    int count = 0;
    for (int y = 0; y < a.height; ++y) {
        for (int x = 0; x < a.width; ++x) {
            if (a.at(x, y) == b.at(x, y)) continue;
            // Counts with or without `first`, which stays untouched if nothing differs.
            if (count++ == 0 && first != nullptr) {
                std::ostringstream where;
                where << "(" << x << ", " << y << "): " << a.at(x, y) << " and " << b.at(x, y);
                *first = where.str();
            }
        }
    }
    return count;
}

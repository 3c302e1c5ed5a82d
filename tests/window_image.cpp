/*
 * Reads single pixels of a captured image and prints colours in readable form.
 */
#include "window_image.h"

std::ostream& operator<<(std::ostream& out, const Rgb& colour)
{
    return out << "(" << colour.red << ", " << colour.green << ", " << colour.blue << ")";
}

Rgb WindowImage::at(int x, int y) const
{
    if (x < 0 || y < 0 || x >= width || y >= height) return {-1, -1, -1};  // not captured
    // Rows follow one another; 0x00FF8000 gives (255, 128, 0), the top byte ignored.
    const std::uint32_t pixel = pixels[static_cast<std::size_t>(y * width + x)];
    return {static_cast<int>((pixel >> 16) & 0xFF), static_cast<int>((pixel >> 8) & 0xFF),
            static_cast<int>(pixel & 0xFF)};
}

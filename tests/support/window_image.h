// A window's pixels as the window system shows them, and their colours.
#pragma once

#include <cstdint>
#include <ostream>
#include <string>
#include <vector>

struct Rgb {
    int red, green, blue;
    bool operator==(const Rgb& other) const
    {
        return red == other.red && green == other.green && blue == other.blue;
    }
    bool operator!=(const Rgb& other) const { return !(*this == other); }
};

std::ostream& operator<<(std::ostream& out, const Rgb& colour);

struct WindowImage {
    int width = 0;
    int height = 0;
    std::vector<std::uint32_t> pixels;  // 0xRRGGBB in the low 24 bits, row by row
    // (-1, -1, -1) outside the image, or for a window that could not be read.
    Rgb at(int x, int y) const;
};

// How many pixels two images of one size differ in (-1 if their sizes
// differ); where `first` is given, it receives where the first one is and
// its two colours.
int differingPixels(const WindowImage& a, const WindowImage& b, std::string* first = nullptr);

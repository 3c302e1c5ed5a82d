// Writes RGBA images as PNG files, for tests that need pictures of their own
// without an image library: the data is stored, not compressed.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

// `pixels` holds width x height values 0xRRGGBBAA, row by row from the top.
bool writePng(const std::string& path, int width, int height,
              const std::vector<std::uint32_t>& pixels);

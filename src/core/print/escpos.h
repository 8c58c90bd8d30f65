// ESC/POS raster commands: a page image as black and white dots for a thermal printer.
#pragma once

#include <cstdint>
#include <span>
#include <string>

namespace vk {

// The commands that print one page image: initialise, centre, the image in bands of up to 128
// rows (GS v 0), feed four lines and cut partially. The image is 8-bit red, green, blue and
// alpha per pixel, rows packed one after the other. Columns beyond the head's width are
// dropped. A dot is black when the pixel is at least half opaque and its luma
// (299 R + 587 G + 114 B) / 1000 is below 140; no dithering. Rows the buffer does not hold are
// not printed.
std::string escposRaster(std::span<const std::uint8_t> rgba, int width, int height, int headWidth);

// Appends the same commands to out, for streams of several pages.
void appendEscposRaster(std::string& out, std::span<const std::uint8_t> rgba, int width, int height,
                        int headWidth);

}  // namespace vk

/*
 * Turns an RGBA page image into ESC/POS bytes. appendEscposRaster clamps the sizes and writes the
 * set-up commands. It then packs each band of up to kBandRows rows at one bit per dot, each band
 * behind its own GS v 0 header, and ends with the feed and the cut; escposRaster runs it on a
 * fresh string.
 */
#include "core/print/escpos.h"

#include <algorithm>

namespace vk {
namespace {

constexpr int kBandRows = 128;
constexpr char kInitialise[] = {0x1B, 0x40};
constexpr char kCentre[] = {0x1B, 0x61, 0x01};
constexpr char kFeedFourLines[] = {0x1B, 0x64, 0x04};
constexpr char kPartialCut[] = {0x1D, 0x56, 0x42, 0x00};

template <std::size_t N>
void append(std::string& out, const char (&command)[N]) {
  out.append(command, N);
}

// The bytes per row and the row count go out as 16-bit pairs, low byte first: 48 bytes by 44 rows
// gives 48, 0, 44, 0.
void appendBandHeader(std::string& out, int bytesPerRow, int rows) {
  const char header[] = {0x1D,
                         0x76,
                         0x30,
                         0x00,
                         char(bytesPerRow & 0xFF),
                         char(bytesPerRow >> 8),
                         char(rows & 0xFF),
                         char(rows >> 8)};
  out.append(header, sizeof header);
}

// Luma is kept in integers by scaling by 1000: grey 128,128,128 sums to 128000 and is black, grey
// 150 sums to 150000 and stays white.
bool isBlackDot(const std::uint8_t* pixel) {
  if (pixel[3] < 128) return false;
  return 299 * pixel[0] + 587 * pixel[1] + 114 * pixel[2] < 140 * 1000;
}

}  // namespace

void appendEscposRaster(std::string& out, std::span<const std::uint8_t> rgba, int width, int height,
                        int headWidth) {
  width = std::max(width, 0);
  const std::size_t rowBytes = std::size_t(width) * 4;
  // Rows are capped at the whole rows the buffer holds, and a width of 0 leaves no rows.
  const int rows =
      rowBytes == 0 ? 0 : int(std::min<std::size_t>(std::max(height, 0), rgba.size() / rowBytes));
  // GS v 0 counts the bytes of a row in 16 bits.
  const int dots = std::clamp(headWidth, 0, std::min(width, 0xFFFF * 8));
  const int bytesPerRow = (dots + 7) / 8;

  append(out, kInitialise);
  append(out, kCentre);
  // GS v 0 takes at least one byte per row: an image without a printable column has no bands.
  if (dots > 0) {
    const std::size_t bandBytes = std::size_t(bytesPerRow) * kBandRows;
    out.reserve(out.size() + (std::size_t(rows) + kBandRows - 1) / kBandRows * (8 + bandBytes) +
                sizeof kFeedFourLines + sizeof kPartialCut);
    // With 384 dots and 300 rows: 48 bytes per row and bands of 128, 128 and 44 rows.
    for (int bandStart = 0; bandStart < rows; bandStart += kBandRows) {
      const int bandRows = std::min(kBandRows, rows - bandStart);
      appendBandHeader(out, bytesPerRow, bandRows);
      const std::size_t dataStart = out.size();
      // The band is zero-filled first, so only black dots are set; column 10 sets bit 0x20 of the
      // row's second byte.
      out.resize(dataStart + std::size_t(bytesPerRow) * bandRows, '\0');
      auto* data = reinterpret_cast<std::uint8_t*>(out.data() + dataStart);
      for (int r = 0; r < bandRows; ++r) {
        const std::uint8_t* pixel = rgba.data() + std::size_t(bandStart + r) * rowBytes;
        std::uint8_t* row = data + std::size_t(r) * bytesPerRow;
        for (int c = 0; c < dots; ++c, pixel += 4)
          if (isBlackDot(pixel)) row[c >> 3] |= std::uint8_t(0x80u >> (c & 7));
      }
    }
  }
  append(out, kFeedFourLines);
  append(out, kPartialCut);
}

std::string escposRaster(std::span<const std::uint8_t> rgba, int width, int height, int headWidth) {
  std::string out;
  appendEscposRaster(out, rgba, width, height, headWidth);
  return out;
}

}  // namespace vk

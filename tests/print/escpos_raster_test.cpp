// The ESC/POS bytes of tiny page images, byte for byte, and the paper geometry they print on.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "core/print/escpos.h"
#include "core/print/paper.h"
#include "escpos_reader.h"

namespace vk {
namespace {

struct Rgba {
  std::uint8_t r, g, b, a;
};

// An image of one colour, width × height pixels, packed as the encoder reads it.
struct Image {
  int width = 0;
  int height = 0;
  std::vector<std::uint8_t> bytes;

  Image(int w, int h, Rgba fill = {255, 255, 255, 255}) : width(w), height(h) {
    for (int i = 0; i < w * h; ++i) bytes.insert(bytes.end(), {fill.r, fill.g, fill.b, fill.a});
  }
  void set(int row, int column, Rgba c) {
    std::uint8_t* p = &bytes[(std::size_t(row) * width + column) * 4];
    p[0] = c.r, p[1] = c.g, p[2] = c.b, p[3] = c.a;
  }
  std::string raster(int headWidth) const { return escposRaster(bytes, width, height, headWidth); }
};

std::string bytes(std::initializer_list<int> values) {
  std::string out;
  for (int v : values) out += char(v);
  return out;
}

const std::string kStart = bytes({0x1B, 0x40, 0x1B, 0x61, 0x01});
const std::string kEnd = bytes({0x1B, 0x64, 0x04, 0x1D, 0x56, 0x42, 0x00});

std::string band(int bytesPerRow, int rows) {
  return bytes(
      {0x1D, 0x76, 0x30, 0x00, bytesPerRow & 0xFF, bytesPerRow >> 8, rows & 0xFF, rows >> 8});
}

TEST(EscposRaster, ThresholdAndAlphaDecideEachDot) {
  // One row of ten pixels; the comment says how each must print.
  Image image(10, 1);
  image.set(0, 0, {139, 139, 139, 255});  // grey 139: black
  image.set(0, 1, {140, 140, 140, 255});  // grey 140: white
  image.set(0, 2, {0, 0, 0, 127});        // black but mostly transparent: white
  image.set(0, 3, {0, 0, 0, 128});        // black, half opaque: black
  image.set(0, 4, {0, 215, 121, 255});    // luma 139.999, whole part 139: black
  image.set(0, 5, {0, 255, 0, 255});      // green, luma 149: white
  image.set(0, 6, {255, 0, 0, 255});      // red, luma 76: black
  image.set(0, 7, {0, 0, 0, 0});          // transparent: white
  image.set(0, 8, {255, 255, 255, 255});  // white
  image.set(0, 9, {0, 0, 0, 255});        // black
  EXPECT_EQ(image.raster(384), kStart + band(2, 1) + bytes({0b1001'1010, 0b0100'0000}) + kEnd);
}

TEST(EscposRaster, BandsHoldAtMost128Rows) {
  // Odd rows black, so each band shows where its rows came from.
  auto striped = [](int rows) {
    Image image(8, rows);
    for (int r = 1; r < rows; r += 2)
      for (int c = 0; c < 8; ++c) image.set(r, c, {0, 0, 0, 255});
    return image;
  };
  auto rowsOf = [](int from, int to) {
    std::string data;
    for (int r = from; r < to; ++r) data += char(r % 2 ? 0xFF : 0x00);
    return data;
  };
  EXPECT_EQ(striped(128).raster(384), kStart + band(1, 128) + rowsOf(0, 128) + kEnd);
  EXPECT_EQ(striped(129).raster(384),
            kStart + band(1, 128) + rowsOf(0, 128) + band(1, 1) + rowsOf(128, 129) + kEnd);
  EXPECT_EQ(striped(300).raster(384), kStart + band(1, 128) + rowsOf(0, 128) + band(1, 128) +
                                          rowsOf(128, 256) + band(1, 44) + rowsOf(256, 300) + kEnd);
}

TEST(EscposRaster, AnImageWithoutRowsOrColumnsIsOnlyTheFrame) {
  EXPECT_EQ(Image(384, 0).raster(384), kStart + kEnd);
  // GS v 0 needs at least one byte a row: no band at all rather than an invalid one.
  EXPECT_EQ(Image(0, 5).raster(384), kStart + kEnd);
  EXPECT_EQ(Image(8, 5).raster(0), kStart + kEnd);
}

TEST(EscposRaster, ANarrowImageKeepsItsWidthAndAWideOneIsCutAtTheHead) {
  // 300 black dots on a 384-dot head: 38 bytes a row, the last four bits spare and white.
  const std::string narrow = Image(300, 2, {0, 0, 0, 255}).raster(384);
  std::string row(37, char(0xFF));
  row += char(0xF0);
  EXPECT_EQ(narrow, kStart + band(38, 2) + row + row + kEnd);

  // 600 columns on a 576-dot head: the last dot kept is column 575, the rest is dropped.
  Image wide(600, 1);
  wide.set(0, 575, {0, 0, 0, 255});
  for (int c = 576; c < 600; ++c) wide.set(0, c, {0, 0, 0, 255});
  std::string data(72, '\0');
  data.back() = 0x01;
  EXPECT_EQ(wide.raster(576), kStart + band(72, 1) + data + kEnd);
}

TEST(EscposRaster, RowsTheBufferDoesNotHoldAreNotPrinted) {
  Image image(8, 3, {0, 0, 0, 255});
  EXPECT_EQ(escposRaster(image.bytes, 8, 5, 384),
            kStart + band(1, 3) + bytes({0xFF, 0xFF, 0xFF}) + kEnd);
}

TEST(EscposRaster, PagesFollowOneAnotherEachWithItsOwnCut) {
  std::string stream;
  const Image first(16, 2, {0, 0, 0, 255});
  const Image second(8, 1);
  appendEscposRaster(stream, first.bytes, 16, 2, 384);
  appendEscposRaster(stream, second.bytes, 8, 1, 384);
  const auto read = test::readEscPos(stream);
  ASSERT_EQ(read.error, "");
  ASSERT_EQ(read.pages.size(), 2u);
  EXPECT_EQ(read.pages[0].bytesPerRow, 2);
  EXPECT_TRUE(read.pages[0].black(1, 15));
  EXPECT_EQ(read.pages[1].rows, 1);
  EXPECT_FALSE(read.pages[1].black(0, 0));
}

TEST(Paper, WidthsHeadsAndRollFormats) {
  struct Case {
    int paper;
    int dots;
    double rollWidthPt;
  };
  for (const Case& c : {Case{58, 384, 161.57}, Case{76, 384, 161.57}, Case{79, 384, 161.57},
                        Case{80, 576, 226.77}, Case{112, 576, 226.77}, Case{0, 384, 161.57}}) {
    SCOPED_TRACE(c.paper);
    EXPECT_EQ(headDots(c.paper), c.dots);
    EXPECT_EQ(rollPageFormat(c.paper), (PageFormat{c.rollWidthPt, 0, 14.17}));
    EXPECT_TRUE(rollPageFormat(c.paper).isRoll());
  }
  EXPECT_FALSE(kA4PageFormat.isRoll());
}

}  // namespace
}  // namespace vk

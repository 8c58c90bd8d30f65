// Receipt paper and the page formats offered to the print dialog.
#pragma once

namespace vk {

// The printer settings hold the roll width in millimetres (58 or 80); anything above 79 is the
// wide roll, everything else the narrow one.
inline bool isWidePaper(int paper) {
  return paper > 79;
}

// Thermal heads print 8 dots per millimetre: 384 dots across the 48 mm printable width of a
// 58 mm roll, 576 across the 72 mm of an 80 mm roll.
inline constexpr double kPrinterDotsPerInch = 203.2;
inline int headDots(int paper) {
  return isWidePaper(paper) ? 576 : 384;
}

// A page format in points. A height of 0 is a roll: as long as the document needs.
struct PageFormat {
  double widthPt = 0;
  double heightPt = 0;
  double marginPt = 0;  // on every side
  bool isRoll() const { return heightPt <= 0; }
  friend bool operator==(const PageFormat&, const PageFormat&) = default;
};

// A4 with 20 mm margins.
inline constexpr PageFormat kA4PageFormat{595.28, 841.89, 56.69};

// A receipt roll, 57 or 80 mm wide with 5 mm margins, for printers reached through the dialog.
inline PageFormat rollPageFormat(int paper) {
  return {isWidePaper(paper) ? 226.77 : 161.57, 0, 14.17};
}

}  // namespace vk

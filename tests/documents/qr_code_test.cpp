// The QR module grid decodes back to the very bytes it was given.
#include <gtest/gtest.h>

#include <ZXing/ReadBarcode.h>

#include <string>
#include <vector>

#include "core/print/qr_code.h"

namespace vk {
namespace {

// The grid drawn as a picture with the four-module quiet zone scanners need.
std::string decode(const QrCode& code) {
  // Each module becomes 4 × 4 pixels, with a white border of 4 modules on every side. A 21-module
  // code is drawn (21 + 8) × 4 = 116 pixels square.
  constexpr int kScale = 4, kQuiet = 4;
  const int side = (code.size() + 2 * kQuiet) * kScale;
  std::vector<std::uint8_t> pixels(std::size_t(side) * std::size_t(side), 255);
  // Each dark module paints its block black, shifted right and down by the quiet zone.
  for (int y = 0; y < code.size(); ++y)
    for (int x = 0; x < code.size(); ++x)
      if (code.dark(x, y))
        for (int dy = 0; dy < kScale; ++dy)
          for (int dx = 0; dx < kScale; ++dx)
            pixels[std::size_t((kQuiet + y) * kScale + dy) * std::size_t(side) +
                   std::size_t((kQuiet + x) * kScale + dx)] = 0;
  ZXing::DecodeHints hints;
  hints.setFormats(ZXing::BarcodeFormat::QRCode);
  const auto result = ZXing::ReadBarcode(
      ZXing::ImageView(pixels.data(), side, side, ZXing::ImageFormat::Lum), hints);
  // The placeholder can never equal any of the test texts, so an unreadable code always fails the
  // comparison.
  if (!result.isValid()) return "<unreadable>";
  return std::string(result.bytes().begin(), result.bytes().end());
}

TEST(QrCode, HoldsTheTextByteForByte) {
  std::string longText;
  while (longText.size() < 1500) longText += "eyJhbGciOiJSUzI1NiJ9-_.";
  const struct {
    std::string text;
    QrLevel level;
  } cases[] = {
      {"upi://pay?pa=kaveri%40okbank&pn=Kaveri%20Traders&am=680.00&cu=INR&tn=INV-0001",
       QrLevel::Medium},
      {"सुनीता देवी ₹ 1,234.50", QrLevel::Medium},  // UTF-8 kept as bytes
      {"12345678901234567890", QrLevel::High},
      {longText, QrLevel::Low},
      {std::string("nul\0inside", 10), QrLevel::Quartile},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text.substr(0, 40));
    const auto code = qrCode(c.text, c.level);
    ASSERT_TRUE(code);
    // A QR version v is 17 + 4v modules wide, so any real size leaves 0 after subtracting 17 and
    // dividing by 4.
    EXPECT_EQ((code->size() - 17) % 4, 0);  // a real QR version: 21, 25, ... modules
    EXPECT_EQ(decode(*code), c.text);
  }
}

TEST(QrCode, HigherLevelsMakeBiggerCodes) {
  const std::string text = "upi://pay?pa=kaveri%40okbank&pn=Kaveri%20Traders&am=680.00&cu=INR";
  // The same text at a higher error-correction level needs more modules.
  EXPECT_LT(qrCode(text, QrLevel::Low)->size(), qrCode(text, QrLevel::High)->size());
}

TEST(QrCode, NoneForEmptyOrOversizedTexts) {
  // An empty text gives no code. 3,000 bytes exceed the largest code at level Low, while 2,900
  // still fit.
  EXPECT_FALSE(qrCode(""));
  EXPECT_FALSE(qrCode(std::string(3000, 'x'), QrLevel::Low));  // beyond version 40
  EXPECT_TRUE(qrCode(std::string(2900, 'x'), QrLevel::Low));
}

}  // namespace
}  // namespace vk

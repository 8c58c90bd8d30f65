// QR codes as a grid of modules, for the documents to draw as vector squares and for screens to
// paint the same code.
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

namespace vk {

// How much of the code may be damaged and still read: about 7, 15, 25 or 30 percent. Higher
// levels make bigger codes for the same text.
enum class QrLevel : std::uint8_t { Low, Medium, Quartile, High };

class QrCode {
 public:
  // Modules per side, without the quiet zone.
  int size() const { return size_; }
  bool dark(int x, int y) const {
    return modules_[std::size_t(y) * std::size_t(size_) + std::size_t(x)] != 0;
  }

 private:
  friend std::optional<QrCode> qrCode(std::string_view, QrLevel);
  int size_ = 0;
  std::vector<std::uint8_t> modules_;  // row by row, 1 for dark
};

// The code holding the bytes of the text exactly (byte mode where needed, so UTF-8 stays as it
// is); none for an empty text or one too long for any QR version at this level.
std::optional<QrCode> qrCode(std::string_view text, QrLevel level = QrLevel::Medium);

}  // namespace vk

// Reads an ESC/POS stream back into the pictures a printer would print, checking that it holds
// nothing but the commands our receipts use, in their order.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace vk::test {

struct PrintedPage {
  int bytesPerRow = 0;
  int rows = 0;
  std::vector<int> bandRows;       // rows of each GS v 0 band, in order
  std::vector<std::uint8_t> dots;  // bytesPerRow bytes a row, top row first
  bool black(int row, int column) const {
    return dots[std::size_t(row) * bytesPerRow + column / 8] & (0x80 >> (column % 8));
  }
};

struct ReadStream {
  std::vector<PrintedPage> pages;
  std::string error;  // empty when the stream was read to its end
};

// Each page: ESC @, ESC a 1, GS v 0 bands of one width, ESC d 4, GS V 66 0.
inline ReadStream readEscPos(std::string_view s) {
  ReadStream out;
  std::size_t at = 0;
  auto byte = [&](std::size_t i) { return std::uint8_t(s[at + i]); };
  auto expect = [&](std::string_view command, const char* what) {
    if (s.substr(at, command.size()) != command) {
      out.error = std::string("expected ") + what + " at byte " + std::to_string(at);
      return false;
    }
    at += command.size();
    return true;
  };
  while (at < s.size()) {
    PrintedPage page;
    if (!expect("\x1B\x40", "ESC @") || !expect(std::string_view("\x1B\x61\x01", 3), "ESC a 1"))
      return out;
    while (s.substr(at, 4) == std::string_view("\x1D\x76\x30\x00", 4)) {
      if (at + 8 > s.size()) {
        out.error = "band header cut short";
        return out;
      }
      const int x = byte(4) | byte(5) << 8, y = byte(6) | byte(7) << 8;
      at += 8;
      if (page.bytesPerRow != 0 && page.bytesPerRow != x) {
        out.error = "bands of different widths";
        return out;
      }
      const std::size_t size = std::size_t(x) * std::size_t(y);
      if (at + size > s.size()) {
        out.error = "band data cut short";
        return out;
      }
      page.bytesPerRow = x;
      page.rows += y;
      page.bandRows.push_back(y);
      page.dots.insert(page.dots.end(), s.begin() + std::ptrdiff_t(at),
                       s.begin() + std::ptrdiff_t(at + size));
      at += size;
    }
    if (!expect(std::string_view("\x1B\x64\x04", 3), "ESC d 4") ||
        !expect(std::string_view("\x1D\x56\x42\x00", 4), "GS V 66 0"))
      return out;
    out.pages.push_back(std::move(page));
  }
  return out;
}

}  // namespace vk::test

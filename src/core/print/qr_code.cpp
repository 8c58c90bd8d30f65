#include "core/print/qr_code.h"

#include <qrencode.h>

#include <memory>

namespace vk {
namespace {

QRecLevel encoderLevel(QrLevel level) {
  switch (level) {
    case QrLevel::Low:
      return QR_ECLEVEL_L;
    case QrLevel::Medium:
      return QR_ECLEVEL_M;
    case QrLevel::Quartile:
      return QR_ECLEVEL_Q;
    case QrLevel::High:
      return QR_ECLEVEL_H;
  }
  return QR_ECLEVEL_M;
}

struct FreeQr {
  void operator()(QRcode* code) const { QRcode_free(code); }
};

}  // namespace

std::optional<QrCode> qrCode(std::string_view text, QrLevel level) {
  if (text.empty()) return std::nullopt;
  // Raw data rather than a C string: the text is taken byte for byte, NULs included.
  const std::unique_ptr<QRcode, FreeQr> encoded(
      QRcode_encodeData(int(text.size()), reinterpret_cast<const unsigned char*>(text.data()), 0,
                        encoderLevel(level)));
  if (!encoded) return std::nullopt;

  QrCode code;
  code.size_ = encoded->width;
  const std::size_t count = std::size_t(code.size_) * std::size_t(code.size_);
  code.modules_.resize(count);
  // The low bit of each byte is the module's colour; the others describe its role.
  for (std::size_t i = 0; i < count; ++i) code.modules_[i] = encoded->data[i] & 1u;
  return code;
}

}  // namespace vk

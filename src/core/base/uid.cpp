#include "core/base/uid.h"

#include <sodium.h>

#include <stdexcept>

namespace vk {

std::string newUid() {
  static const bool ready = sodium_init() >= 0;
  if (!ready) throw std::runtime_error("no secure random source");
  static constexpr char kAlphabet[] = "abcdefghijklmnopqrstuvwxyz0123456789";
  // One system call for many characters: each byte below 252 (= 7 × 36) is an unbiased draw
  // below 36; the rest are thrown away.
  std::string uid;
  uid.reserve(16);
  unsigned char bytes[48];
  while (uid.size() < 16) {
    randombytes_buf(bytes, sizeof bytes);
    for (unsigned char b : bytes)
      if (b < 252 && uid.size() < 16) uid += kAlphabet[b % 36];
  }
  return uid;
}

}  // namespace vk

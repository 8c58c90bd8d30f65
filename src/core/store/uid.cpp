/*
 * Builds a 16-character uid of lowercase letters and digits, each chosen uniformly by libsodium;
 * if sodium_init fails, every call throws.
 */
#include "core/store/uid.h"

#include <sodium.h>

#include <stdexcept>

namespace vk {

std::string newUid() {
  static const bool ready = sodium_init() >= 0;
  if (!ready) throw std::runtime_error("no secure random source");
  static constexpr char kAlphabet[] = "abcdefghijklmnopqrstuvwxyz0123456789";
  std::string uid(16, ' ');
  for (char& c : uid) c = kAlphabet[randombytes_uniform(36)];
  return uid;
}

}  // namespace vk

/*
 * Wraps libsodium for the server's secrets. Every function except sameSecret first calls
 * ensureSodium, which initialises the library once per process and throws if that failed.
 * randomToken and hashToken make a session token and the hash it is stored under. sixDigitCode
 * makes sign-in codes. hashPassword and passwordMatches produce and check libsodium's
 * self-describing password-hash strings.
 */
#include "crypto.h"

#include <sodium.h>

#include <array>
#include <cstdio>
#include <stdexcept>

namespace devserver {
namespace {

void ensureSodium() {
  // The static is initialised once, in a thread-safe way. A failed start is remembered, so every
  // later call throws again.
  static const bool ready = sodium_init() >= 0;
  if (!ready) throw std::runtime_error("libsodium could not start");
}

}  // namespace

std::string randomToken() {
  ensureSodium();
  std::array<unsigned char, 32> bytes{};
  randombytes_buf(bytes.data(), bytes.size());
  // The encoded length includes the terminating NUL. The resize below cuts the text at that NUL,
  // so the string holds only the Base64 characters.
  std::string text(
      sodium_base64_encoded_len(bytes.size(), sodium_base64_VARIANT_URLSAFE_NO_PADDING), '\0');
  sodium_bin2base64(text.data(), text.size(), bytes.data(), bytes.size(),
                    sodium_base64_VARIANT_URLSAFE_NO_PADDING);
  text.resize(std::char_traits<char>::length(text.c_str()));
  return text;
}

std::string hashToken(std::string_view token) {
  ensureSodium();
  std::array<unsigned char, 32> hash{};
  crypto_generichash(hash.data(), hash.size(), reinterpret_cast<const unsigned char*>(token.data()),
                     token.size(), nullptr, 0);
  // Two hex characters per byte plus libsodium's terminator; pop_back leaves exactly 64
  // characters.
  std::string hex(hash.size() * 2 + 1, '\0');
  sodium_bin2hex(hex.data(), hex.size(), hash.data(), hash.size());
  hex.pop_back();
  return hex;
}

std::string sixDigitCode() {
  ensureSodium();
  char code[8];
  // The value is uniform over 0 to 999999, and %06u pads it with zeros: 42 becomes "000042". Eight
  // bytes fit the six digits and the NUL.
  std::snprintf(code, sizeof code, "%06u", randombytes_uniform(1'000'000));
  return code;
}

std::string hashPassword(std::string_view password) {
  ensureSodium();
  char hash[crypto_pwhash_STRBYTES];
  if (crypto_pwhash_str(hash, password.data(), password.size(), crypto_pwhash_OPSLIMIT_INTERACTIVE,
                        crypto_pwhash_MEMLIMIT_INTERACTIVE) != 0)
    throw std::runtime_error("out of memory while hashing a password");
  return hash;
}

bool passwordMatches(const std::string& hash, std::string_view password) {
  ensureSodium();
  return crypto_pwhash_str_verify(hash.c_str(), password.data(), password.size()) == 0;
}

bool sameSecret(std::string_view a, std::string_view b) {
  // Different lengths return false at once; only the content comparison is constant-time.
  return a.size() == b.size() && sodium_memcmp(a.data(), b.data(), a.size()) == 0;
}

}  // namespace devserver
